# Start-up, the single-instance guard, the main window and the about window.
add_executable(kalimar_startprobe support/startprobe.cpp)
kalimar_link_gui(kalimar_startprobe)
target_link_libraries(kalimar_startprobe PRIVATE kalimar_uiseam kalimar_database_core)

kalimar_test(test_singleinstance SOURCES test_singleinstance.cpp TIMEOUT 180)
target_compile_definitions(test_singleinstance PRIVATE
    KALIMAR_PROBE="$<TARGET_FILE:kalimar_startprobe>" KALIMAR_BIN="$<TARGET_FILE:kalimar>")
add_dependencies(test_singleinstance kalimar_startprobe kalimar)

kalimar_test(test_mainwindow DB GUI SOURCES test_mainwindow.cpp LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
# "Справка" is checked against the manual the build lays out.
target_compile_definitions(test_mainwindow PRIVATE
    KALIMAR_ROOT_DIR="${PROJECT_SOURCE_DIR}" KALIMAR_BUILD_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(test_mainwindow manual)
kalimar_test(test_aboutform GUI SOURCES test_aboutform.cpp)
kalimar_test(test_standarddialogs GUI SOURCES test_standarddialogs.cpp)
kalimar_test(test_workfiles DB GUI SOURCES test_workfiles.cpp LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
kalimar_test(test_windowplacement DB GUI SOURCES test_windowplacement.cpp support/networkprogram.h
    LIBS kalimar_testdb kalimar_testui TIMEOUT 300)
