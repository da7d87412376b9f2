# The user manual the build lays out: its headings and its language, as a
# PDF reader extracts them.
add_test(NAME manual_pdf COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/test_manual.sh
    ${KALIMAR_MANUAL_PDF} ${PROJECT_SOURCE_DIR}/doc/manual)
set_tests_properties(manual_pdf PROPERTIES TIMEOUT 60 ENVIRONMENT "LC_ALL=C.UTF-8")
