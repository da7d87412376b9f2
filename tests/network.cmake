# The network tree with its line chooser and the network edit windows.
kalimar_test(test_networktree DB GUI SOURCES test_networktree.cpp support/networkprogram.h support/modalbox.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
kalimar_test(test_networkwindows DB GUI SOURCES test_networkwindows.cpp support/networkprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
