# Work pages 2 and 3: the scheme page and the parameter page with its segment table.
kalimar_test(test_schemepage DB GUI SOURCES test_schemepage.cpp support/workpages.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
kalimar_test(test_parameterpage DB GUI SOURCES test_parameterpage.cpp support/workpages.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
kalimar_test(test_calculators DB GUI SOURCES test_calculators.cpp support/workpages.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# The repeat of an archived calculation: pages 3 and 2 restored from a TASK
# row, the archive window's chain and the tower dialog.
kalimar_test(test_archiverepeat DB GUI SOURCES test_archiverepeat.cpp support/workpages.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# The choosers of the automatic choice and of the combined melting.
kalimar_test(test_schemechoosers DB GUI SOURCES test_schemechoosers.cpp support/workpages.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
