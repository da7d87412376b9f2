# Exchange files: the format, the export of chosen lines and its window.
kalimar_test(test_exchangefile SOURCES test_exchangefile.cpp LIBS kalimar_exchange_core kalimar_testxlsx)
kalimar_test(test_exportfromdb DB GUI SOURCES test_exportfromdb.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx kalimar_exchange_core TIMEOUT 300)
kalimar_test(test_merge DB GUI SOURCES test_merge.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_exchange_core TIMEOUT 300)
kalimar_test(test_mergetasks DB SOURCES test_mergetasks.cpp LIBS kalimar_testdb kalimar_exchange_core TIMEOUT 300)
kalimar_test(test_importfromdb DB GUI SOURCES test_importfromdb.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_exchange_core TIMEOUT 300)

# The previous generation's database: SQLite over unixODBC in place of its
# SQL Server, reached through Qt's ODBC driver as the export reaches it.
add_library(kalimar_testodbc STATIC support/odbcstandin.cpp support/odbcstandin.h)
target_link_libraries(kalimar_testodbc PUBLIC Qt5::Core Qt5::Sql)
target_compile_definitions(kalimar_testodbc PRIVATE KALIMAR_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
kalimar_test(test_exportfromk3 GUI SOURCES test_exportfromk3.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx kalimar_testodbc kalimar_exchange_core TIMEOUT 300)
kalimar_test(test_importfromk3 DB GUI SOURCES test_importfromk3.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testodbc kalimar_exchange_core TIMEOUT 300)

# A file written from one built database merged into another and back.
kalimar_test(test_exchangeroundtrip DB GUI SOURCES test_exchangeroundtrip.cpp support/previewprogram.h
    LIBS kalimar_testdb kalimar_testui kalimar_exchange_core TIMEOUT 300)
