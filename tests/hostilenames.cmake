# Names that look like markup, name a file or are very long, in every table
# whose names a window shows: each window and box shows them as text.
kalimar_test(test_hostilenames DB GUI SOURCES test_hostilenames.cpp support/fifoprobe.h support/previewprogram.h
    LIBS kalimar_testdb kalimar_testui kalimar_exchange_core TIMEOUT 300)
