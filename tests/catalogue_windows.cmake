# The catalogue pattern: its tables and statements, and the windows on it.
kalimar_test(test_cataloguetable DB SOURCES test_cataloguetable.cpp LIBS kalimar_testdb kalimar_catalogues_core)
kalimar_test(test_cataloguepattern DB GUI SOURCES test_cataloguepattern.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_climatecatalogues DB GUI SOURCES test_climatecatalogues.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_equipmentcatalogues DB GUI SOURCES test_equipmentcatalogues.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_wiretypes DB GUI SOURCES test_wiretypes.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_groundwires DB GUI SOURCES test_groundwires.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_towertransformers DB GUI SOURCES test_towertransformers.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_documentsschemes DB GUI SOURCES test_documentsschemes.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_untouchedsave_catalogues DB GUI SOURCES test_untouchedsave_catalogues.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
kalimar_test(test_cataloguenumbers DB GUI SOURCES test_cataloguenumbers.cpp support/catalogueuser.h
    LIBS kalimar_testdb kalimar_testui)
