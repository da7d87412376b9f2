# The cluster helpers of the run and test commands, with a throwaway cluster
# of their own.
add_test(NAME test_scripts COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_scripts.sh)
set_tests_properties(test_scripts PROPERTIES TIMEOUT 120 ENVIRONMENT "LC_ALL=C.UTF-8")
