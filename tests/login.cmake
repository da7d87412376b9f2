# Login window, settings load and the reference-data cache.
kalimar_test(test_configuration_window GUI SOURCES test_configuration_window.cpp LIBS kalimar_testui)
kalimar_test(test_configuration DB GUI SOURCES test_configuration.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_referencecache DB GUI SOURCES test_referencecache.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_loginroad DB GUI SOURCES test_loginroad.cpp LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
