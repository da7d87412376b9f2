# Work page 4: the wire heating and sag curves and their table window.
kalimar_test(test_seriestabpage DB GUI SOURCES test_seriestabpage.cpp
    LIBS kalimar_testdb kalimar_testui kalimar_testxlsx QCustomPlot::QCustomPlot TIMEOUT 300)
