# The cluster helpers of the run and test commands, with a throwaway cluster
# of their own, and the run command itself in small working copies (moved,
# copied, killed, their server killed). The bound only stops a hang.
add_test(NAME test_scripts COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_scripts.sh)
set_tests_properties(test_scripts PROPERTIES TIMEOUT 900 ENVIRONMENT "LC_ALL=C.UTF-8")

# Every include keeps to the layers of docs/DEVELOPING.md (scripts/check_layers.sh
# prints nothing), and the check finds the includes that do not.
add_test(NAME layers COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_layers.sh)
set_tests_properties(layers PROPERTIES TIMEOUT 60 ENVIRONMENT "LC_ALL=C.UTF-8")
# No text from the database, a file or the user reaches a widget that would
# take it for rich text (scripts/check_plaintext.sh prints nothing), and the
# check finds the places that hand one over.
add_test(NAME plaintext COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_plaintext.sh)
set_tests_properties(plaintext PROPERTIES TIMEOUT 60 ENVIRONMENT "LC_ALL=C.UTF-8")
