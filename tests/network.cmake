# The network tree with its line chooser and the network edit windows.
kalimar_test(test_networktree DB GUI SOURCES test_networktree.cpp support/networkprogram.h support/modalbox.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
kalimar_test(test_networkwindows DB GUI SOURCES test_networkwindows.cpp support/networkprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# An edit window of the network, page 1, the users, roles, ranges and
# settings shows its row as stored now and writes back only what was changed.
kalimar_test(test_untouchedsave_network DB GUI SOURCES test_untouchedsave_network.cpp support/taskpage.h
    support/catalogueuser.h LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
