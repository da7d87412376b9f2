# Wire heating and sag study, and the load of an iced wire in a span.
kalimar_test(test_temperaturewire SOURCES test_temperaturewire.cpp support/enginetest.h LIBS kalimar_engine)
