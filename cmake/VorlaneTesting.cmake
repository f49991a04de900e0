# vorlane_add_test(<name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value...>])
# Builds one QtTest program and registers it with ctest. Each test runs with
# HOME, XDG_* and TMPDIR pointing at its own temporary folder, so nothing a test
# does reaches the user's real data.
find_package(Qt6 REQUIRED COMPONENTS Test)

function(vorlane_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        VORLANE_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        VORLANE_PYTHON="/usr/bin/python3")
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -DTEST_PROGRAM=$<TARGET_FILE:${name}>
                -DTEST_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.home
                -P ${PROJECT_SOURCE_DIR}/cmake/RunIsolated.cmake)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}"
        TIMEOUT 300)
endfunction()
