# Exchange files: the format, the export of chosen lines and its window.
kalimar_test(test_exchangefile SOURCES test_exchangefile.cpp LIBS kalimar_exchange_core kalimar_testxlsx)
kalimar_test(test_exportfromdb DB GUI SOURCES test_exportfromdb.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx kalimar_exchange_core TIMEOUT 300)
kalimar_test(test_merge DB GUI SOURCES test_merge.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_exchange_core TIMEOUT 300)
kalimar_test(test_mergetasks DB SOURCES test_mergetasks.cpp LIBS kalimar_testdb kalimar_exchange_core TIMEOUT 300)
kalimar_test(test_importfromdb DB GUI SOURCES test_importfromdb.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_exchange_core TIMEOUT 300)
