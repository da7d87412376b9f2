# Password rule, schema scripts, schema builder and the built schema.
kalimar_test(test_password SOURCES test_password.cpp LIBS kalimar_database_core)
kalimar_test(test_seedsql SOURCES test_seedsql.cpp LIBS kalimar_database_core)
kalimar_test(test_migration DB SOURCES test_migration.cpp LIBS kalimar_testdb TIMEOUT 300)
kalimar_test(test_schema DB SOURCES test_schema.cpp LIBS kalimar_testdb)
kalimar_test(test_schemaupdate DB GUI SOURCES test_schemaupdate.cpp LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# The committed scripts are what the generator makes of the seed data.
add_test(NAME seed_scripts_current COMMAND python3 ${PROJECT_SOURCE_DIR}/resources/seed/generate.py --check)
add_test(NAME test_seed_generator COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/test_seed_generator.py)
