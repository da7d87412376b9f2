# The melting calculation engine: records, heat balance, runs.
kalimar_test(test_engine_records SOURCES test_engine_records.cpp support/recordingsink.h LIBS kalimar_engine)
kalimar_test(test_engine_heat SOURCES test_engine_heat.cpp support/enginetest.h LIBS kalimar_engine)
kalimar_test(test_engine_cmplx SOURCES test_engine_cmplx.cpp LIBS kalimar_engine)
kalimar_test(test_engine_acrun SOURCES test_engine_acrun.cpp support/recordingsink.h support/enginetest.h LIBS kalimar_engine)

# Timing of one alternating-current run; built, never run by CTest.
find_package(benchmark QUIET)
if(benchmark_FOUND)
    add_executable(bench_engine bench_engine.cpp)
    target_link_libraries(bench_engine PRIVATE kalimar_engine benchmark::benchmark)
endif()
