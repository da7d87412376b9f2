# Unfinished-input file, users and roles administration, archive comment dialogs.
kalimar_test(test_temporarydata GUI SOURCES test_temporarydata.cpp LIBS kalimar_testui kalimar_testdb)
