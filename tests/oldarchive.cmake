# Readers of the previous generation's calculation files and the window that
# picks one.
kalimar_test(test_oldarchive_readers SOURCES test_oldarchive_readers.cpp support/oldarchivefiles.h
    LIBS kalimar_oldarchive)
kalimar_test(test_importcfg GUI SOURCES test_importcfg.cpp support/oldarchivefiles.h LIBS kalimar_testui)

