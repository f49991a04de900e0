# Test programs. The test classes under one top folder of tests/ (tests/persistor,
# tests/foundation/* ...) are built into one program, <folder>_tests (one link and one moc
# step instead of one per class); every class is a ctest entry of its own that runs the program with the class's
# name (tests/support/TestMain.h). A new test folder needs nothing but its vorlane_add_test
# calls.
#
# vorlane_add_test(<name> SOURCES <files...> [CLASS <TestClass>] [LIBS <targets...>]
#                  [ENV <VAR=value...>] [DEFINITIONS <NAME=value...>] [DEPENDS <targets...>])
# The class is the first source's base name unless CLASS names it. The sources see
# VORLANE_TEST_SOURCE_DIR (their folder), VORLANE_PYTHON and DEFINITIONS. Each test runs with
# HOME, XDG_* and TMPDIR pointing at its own temporary folder, so nothing a test does reaches
# the user's real data.
find_package(Qt6 REQUIRED COMPONENTS Test)

# The test program of the calling folder; made on first use.
function(vorlane_test_program out)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/.*" "" folder "${relative}")
    set(program ${folder}_tests)
    if(NOT TARGET ${program})
        add_executable(${program})
        set_target_properties(${program} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/${folder}")
        # No precompiled header: test sources spend their time in code generation, not in
        # Qt's headers, and a header per program cost more than it saved.
        target_link_libraries(${program} PRIVATE test_main Qt6::Test)
    endif()
    set(${out} ${program} PARENT_SCOPE)
endfunction()

function(vorlane_add_test name)
    cmake_parse_arguments(ARG "" "CLASS" "SOURCES;LIBS;ENV;DEFINITIONS;DEPENDS" ${ARGN})
    vorlane_test_program(program)
    set(class ${ARG_CLASS})
    if(NOT class)
        list(GET ARG_SOURCES 0 first)
        get_filename_component(class ${first} NAME_WE)
    endif()
    target_sources(${program} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${program} PRIVATE ${ARG_LIBS})
    set_property(SOURCE ${ARG_SOURCES} TARGET_DIRECTORY ${program} APPEND PROPERTY
        COMPILE_DEFINITIONS VORLANE_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                            VORLANE_PYTHON="/usr/bin/python3" ${ARG_DEFINITIONS})
    if(ARG_DEPENDS)
        add_dependencies(${program} ${ARG_DEPENDS})
    endif()
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND} -DTEST_PROGRAM=$<TARGET_FILE:${program}> -DTEST_CLASS=${class}
                -DTEST_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.home
                -P ${PROJECT_SOURCE_DIR}/cmake/RunIsolated.cmake)
    # QtTest's own watchdog (5 minutes per function) would end the longer road tests on a
    # loaded machine before ctest's time-out of the entry does.
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=3600000;${ARG_ENV}"
        TIMEOUT 300)
endfunction()

# libFuzzer targets (clang only; see scripts/fuzz.sh). The whole fuzz build is compiled with
# -fsanitize=fuzzer-no-link; each target adds libFuzzer's main. They live in the fuzz folders
# beside the tests of what they fuzz and are not ctest entries.
option(VORLANE_FUZZ "Build the libFuzzer targets (clang only; see scripts/fuzz.sh)" OFF)

function(vorlane_fuzz_target name)
    add_executable(${name} ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
