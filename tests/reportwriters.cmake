# The result holder, the report frame and the report writers, on hand-filled
# records; workbooks read back with openpyxl.
kalimar_test(test_reportframe SOURCES test_reportframe.cpp
    LIBS kalimar_reportui kalimar_testui kalimar_testxlsx)
kalimar_test(test_reportwriters SOURCES test_reportwriters.cpp
    LIBS kalimar_reportwriters kalimar_testxlsx)
kalimar_test(test_reportwriters_dc SOURCES test_reportwriters_dc.cpp
    LIBS kalimar_reportwriters kalimar_testxlsx)
kalimar_test(test_reportwriters_variants SOURCES test_reportwriters_variants.cpp
    LIBS kalimar_reportwriters kalimar_testxlsx)
kalimar_test(test_reportwriters_limits SOURCES test_reportwriters_limits.cpp
    LIBS kalimar_reportwriters kalimar_testxlsx)
