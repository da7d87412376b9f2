# Workbook writer, value-range checks, settings, ranges and log windows.
kalimar_test(test_workbook SOURCES test_workbook.cpp LIBS kalimar_workbook kalimar_testxlsx)
