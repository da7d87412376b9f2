# Work page 1 and the archived calculation.
kalimar_test(test_archiverow SOURCES test_archiverow.cpp LIBS kalimar_task_core)
kalimar_test(test_archivetask DB SOURCES test_archivetask.cpp LIBS kalimar_task_core kalimar_testdb)
kalimar_test(test_newtask DB GUI SOURCES test_newtask.cpp support/taskpage.h support/networkprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
kalimar_test(test_taskdialogs DB GUI SOURCES test_taskdialogs.cpp support/taskpage.h support/networkprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# Every chooser of an edit window keeps the value its row holds.
kalimar_test(test_storedchoices DB GUI SOURCES test_storedchoices.cpp support/taskpage.h support/networkprogram.h
    support/catalogueuser.h LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# Page 1's segments, the imports, the archive's comment and tower and a saved
# report's archive row against the user's rights on calculations.
kalimar_test(test_readerrights DB GUI SOURCES test_readerrights.cpp support/previewprogram.h support/networkprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 600)
