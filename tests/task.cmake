# Work page 1 and the archived calculation.
kalimar_test(test_archiverow SOURCES test_archiverow.cpp LIBS kalimar_task_core)
kalimar_test(test_archivetask DB SOURCES test_archivetask.cpp LIBS kalimar_task_core kalimar_testdb)
