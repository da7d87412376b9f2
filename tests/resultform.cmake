# The result window: progress, drivers with the engine, interrupt and close,
# workbook paths and the report buttons.
kalimar_test(test_resultform DB GUI SOURCES test_resultform.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx TIMEOUT 300)
