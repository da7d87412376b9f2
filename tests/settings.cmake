# Workbook writer, value-range checks, settings, ranges and log windows.
kalimar_test(test_workbook SOURCES test_workbook.cpp LIBS kalimar_workbook kalimar_testxlsx)
kalimar_test(test_settingswindow DB GUI SOURCES test_settingswindow.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_rangesform DB GUI SOURCES test_rangesform.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_logsfile DB GUI SOURCES test_logsfile.cpp LIBS kalimar_testdb kalimar_testui kalimar_testxlsx)
