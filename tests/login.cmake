# Login window, settings load and the reference-data cache.
kalimar_test(test_configuration_window GUI SOURCES test_configuration_window.cpp LIBS kalimar_testui)
kalimar_test(test_configuration DB GUI SOURCES test_configuration.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_referencecache DB GUI SOURCES test_referencecache.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_loginroad DB GUI SOURCES test_loginroad.cpp LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# A session ended under a logged-in program: read again, told, never half a change.
kalimar_test(test_connectionloss DB GUI SOURCES test_connectionloss.cpp support/networkprogram.h
    support/catalogueuser.h LIBS kalimar_testdb kalimar_testui)
# Two engineers on one database: a row deleted by the other before a save.
kalimar_test(test_deletedmeanwhile DB GUI SOURCES test_deletedmeanwhile.cpp support/taskpage.h
    support/catalogueuser.h support/archivewindow.h LIBS kalimar_testdb kalimar_testui)
