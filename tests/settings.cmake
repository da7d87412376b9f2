# Workbook writer, value-range checks, settings, ranges and log windows.
kalimar_test(test_workbook SOURCES test_workbook.cpp LIBS kalimar_workbook kalimar_testxlsx)
# A program started under a umask that takes the user's own rights too: a new
# report is still the user's to write.
add_test(NAME test_workbook_umask0277
         COMMAND sh -c "umask 0277 && exec \"$0\" newFileTakesTheMaskOfTheStart" $<TARGET_FILE:test_workbook>)
set_tests_properties(test_workbook_umask0277 PROPERTIES TIMEOUT 600
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
kalimar_test(test_settingswindow DB GUI SOURCES test_settingswindow.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_rangesform DB GUI SOURCES test_rangesform.cpp LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_logsfile DB GUI SOURCES test_logsfile.cpp LIBS kalimar_testdb kalimar_testui kalimar_testxlsx)
