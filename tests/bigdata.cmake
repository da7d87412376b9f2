# Figures of the windows, exports and merges on the database of a large
# utility (scripts/bigdb.sql): factor 1 in the suite, 1, 10 and 100 with
# KALIMAR_BENCH set. Printed, never compared with a goal.
kalimar_test(bench_bigdata DB GUI SOURCES bench_bigdata.cpp support/previewprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 3600)
target_compile_definitions(bench_bigdata PRIVATE KALIMAR_BIGDB_SQL="${PROJECT_SOURCE_DIR}/scripts/bigdb.sql")

# Figures of reading and showing exchange files of the costliest shapes:
# small sizes in the suite, the full ones with KALIMAR_BENCH set.
kalimar_test(bench_exchangefiles DB GUI SOURCES bench_exchangefiles.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_exchange_core TIMEOUT 3600)

# Figures of ticking in the check trees of the import and export windows:
# small trees in the suite, about 1 000 000 items with KALIMAR_BENCH set.
kalimar_test(bench_checktrees DB GUI SOURCES bench_checktrees.cpp
    LIBS kalimar_testdb kalimar_testui TIMEOUT 3600)
