# The melting calculation engine: records, heat balance, runs.
kalimar_test(test_engine_records SOURCES test_engine_records.cpp support/recordingsink.h LIBS kalimar_engine)
