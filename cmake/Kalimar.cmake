# Widget libraries of the subsystems. They may call into one another (every
# form reaches the others through the main window), so they are never linked
# to each other directly: programs and form tests link them all as one group.
function(kalimar_gui_library name)
    add_library(${name} STATIC ${ARGN})
    target_link_libraries(${name} PUBLIC kalimar_uiseam kalimar_workfiles Qt5::Widgets)
    set_property(GLOBAL APPEND PROPERTY KALIMAR_GUI_LIBS ${name})
endfunction()

function(kalimar_link_gui target)
    get_property(libs GLOBAL PROPERTY KALIMAR_GUI_LIBS)
    if(libs)
        list(JOIN libs "," joined)
        target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>")
    endif()
endfunction()

# kalimar_test(NAME SOURCES ... [LIBS ...] [DB] [GUI] [TIMEOUT s])
# DB: the test needs the throwaway PostgreSQL cluster (a CTest fixture starts
#     one unless the test command already did).
# GUI: the test links every widget library.
function(kalimar_test name)
    cmake_parse_arguments(T "DB;GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    # The bound only stops a hung test: on a shared two-core machine under
    # load a sound test of a minute may take several.
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
    if(T_GUI)
        kalimar_link_gui(${name})
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        # A configuration folder of the test's own: no test reads or changes
        # the settings of the person running it.
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;KALIMAR_PG_DIRFILE=${KALIMAR_PG_DIRFILE};XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config/${name}")
    if(T_DB)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED pgcluster)
    endif()
endfunction()
