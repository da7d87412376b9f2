# Login window, settings load and the reference-data cache.
kalimar_test(test_configuration_window GUI SOURCES test_configuration_window.cpp LIBS kalimar_testui)
