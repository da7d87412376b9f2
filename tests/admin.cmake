# Unfinished-input file, users and roles administration, archive comment dialogs.
kalimar_test(test_temporarydata DB GUI SOURCES test_temporarydata.cpp LIBS kalimar_testui kalimar_testdb)
kalimar_test(test_archivecomment DB GUI SOURCES test_archivecomment.cpp LIBS kalimar_testui kalimar_testdb)
kalimar_test(test_administration DB GUI SOURCES test_administration.cpp LIBS kalimar_testui kalimar_testdb)
kalimar_test(test_archiveform DB GUI SOURCES test_archiveform.cpp support/archivewindow.h support/modalbox.h
    LIBS kalimar_testui kalimar_testdb)
