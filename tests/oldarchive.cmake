# Readers of the previous generation's calculation files and the window that
# picks one; the fuzzing harness replayed over its seeds and kept crash files.
kalimar_test(test_oldarchive_readers SOURCES test_oldarchive_readers.cpp support/oldarchivefiles.h
    LIBS kalimar_oldarchive)
kalimar_test(test_importcfg DB GUI SOURCES test_importcfg.cpp support/oldarchivefiles.h support/networkprogram.h
    LIBS kalimar_testdb kalimar_testui)

add_executable(fuzz_oldarchive_replay fuzz/replay.cpp fuzz/fuzz_oldarchive.cpp fuzz/seeds.h)
target_link_libraries(fuzz_oldarchive_replay PRIVATE kalimar_oldarchive)
add_test(NAME fuzz_oldarchive_replay COMMAND fuzz_oldarchive_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
set_tests_properties(fuzz_oldarchive_replay PROPERTIES TIMEOUT 60)

# The bounded libFuzzer run under ASan and UBSan, in a clang build of its own
# inside this build folder, where clang and its fuzzer runtime are installed.
find_program(KALIMAR_CLANGXX clang++)
find_program(KALIMAR_CLANG clang)
if(KALIMAR_CLANGXX AND KALIMAR_CLANG)
    add_test(NAME fuzz_oldarchive_libfuzzer
        COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fuzz.sh ${PROJECT_BINARY_DIR}/fuzz $<TARGET_FILE:fuzz_oldarchive_replay>)
    set_tests_properties(fuzz_oldarchive_libfuzzer PROPERTIES TIMEOUT 900)
endif()

# The preview of an old file beside the network, its drops and the import.
kalimar_test(test_previewimport DB GUI SOURCES test_previewimport.cpp support/networkprogram.h support/previewprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
