kalimar_test(test_cspline SOURCES test_cspline.cpp LIBS kalimar_engine)
