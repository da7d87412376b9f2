# The result window: progress, drivers with the engine, interrupt and close,
# workbook paths and the report buttons.
kalimar_test(test_resultform DB GUI SOURCES test_resultform.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx TIMEOUT 300)
# The start of a calculation on page 3, end to end on the built database.
kalimar_test(test_calculationstart DB GUI SOURCES test_calculationstart.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx TIMEOUT 600)
# The tower, transformers and wire types a calculation reads, edited in the
# catalogue windows or by another program: the pages follow them.
kalimar_test(test_followedrows DB GUI SOURCES test_followedrows.cpp
    LIBS kalimar_testdb kalimar_testui TIMEOUT 600)
# The automatic choice and the combined melting, end to end on the built database.
kalimar_test(test_variantruns DB GUI SOURCES test_variantruns.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx TIMEOUT 600)
# Wall time of an automatic choice through the result window against the
# engine alone; skipped unless KALIMAR_BENCH is set.
kalimar_test(bench_automaticchoice DB GUI SOURCES bench_automaticchoice.cpp
    LIBS kalimar_testdb kalimar_testui TIMEOUT 1800)
