# Direct-current melting runs and the supply regimes of the rectifier installations.
kalimar_test(test_engine_dcrun SOURCES test_engine_dcrun.cpp support/recordingsink.h support/enginetest.h LIBS kalimar_engine)
kalimar_test(test_engine_upg SOURCES test_engine_upg.cpp support/enginetest.h LIBS kalimar_engine)

# The direct-current runs join the engine's benchmark (built, never run by CTest).
if(TARGET bench_engine)
    target_sources(bench_engine PRIVATE bench_engine_dc.cpp)
endif()
