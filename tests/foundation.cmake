kalimar_test(test_textutil SOURCES test_textutil.cpp LIBS kalimar_common)
kalimar_test(test_database DB SOURCES test_database.cpp LIBS kalimar_testdb)
kalimar_test(test_log4net DB SOURCES test_log4net.cpp LIBS kalimar_testdb)
kalimar_test(test_uiseam SOURCES test_uiseam.cpp LIBS kalimar_testui)
