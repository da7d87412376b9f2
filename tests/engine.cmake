# The melting calculation engine: records, heat balance, runs.
kalimar_test(test_engine_records SOURCES test_engine_records.cpp support/recordingsink.h LIBS kalimar_engine)
kalimar_test(test_engine_heat SOURCES test_engine_heat.cpp LIBS kalimar_engine)
kalimar_test(test_engine_cmplx SOURCES test_engine_cmplx.cpp LIBS kalimar_engine)
