# Test programs. The test classes under one top folder of tests/ (tests/persistor,
# tests/foundation/* ...) are built into one program, <folder>_tests (one link and one moc
# step instead of one per class); every class is a ctest entry of its own that runs the program with the class's
# name (tests/support/TestMain.h). A new test folder needs nothing but its vorlane_add_test
# calls.
#
# vorlane_add_test(<name> SOURCES <files...> [CLASS <TestClass>] [LIBS <targets...>]
#                  [ENV <VAR=value...>] [DEFINITIONS <NAME=value...>] [DEPENDS <targets...>])
# The class is the first source's base name unless CLASS names it. The sources of a program see
# VORLANE_TESTS_DIR (the tests/ folder), VORLANE_PYTHON and the DEFINITIONS of all its tests.
# Each test runs with HOME, XDG_* and TMPDIR pointing at its own temporary folder, so nothing a
# test does reaches the user's real data.
find_package(Qt6 REQUIRED COMPONENTS Test)

set(VORLANE_TEST_PCH_HEADERS
    ${VORLANE_PCH_HEADERS}
    <QCoreApplication>
    <QProcess>
    <QSignalSpy>
    <QTemporaryDir>
    <QTest>
)

# The test program of the calling folder; made on first use.
function(vorlane_test_program out)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/.*" "" folder "${relative}")
    set(program ${folder}_tests)
    if(NOT TARGET ${program})
        add_executable(${program})
        set_target_properties(${program} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/${folder}")
        # The Qt headers nearly every test source includes, precompiled once per program: they
        # are about a third of a test source's compile.
        target_precompile_headers(${program} PRIVATE ${VORLANE_TEST_PCH_HEADERS})
        # The tests' own code at -O1, and under the sanitizers at -O0 (a third of the
        # instrumented compile at -O1): what the tests exercise, the libraries, keeps its
        # build's level.
        if(VORLANE_SANITIZE)
            target_compile_options(${program} PRIVATE -O0)
        else()
            target_compile_options(${program} PRIVATE -O1)
        endif()
        target_link_libraries(${program} PRIVATE test_main Qt6::Test)
        target_compile_definitions(${program} PRIVATE
            VORLANE_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests" VORLANE_PYTHON="/usr/bin/python3")
        # Eight test sources to a translation unit, as the layer libraries. The settings of a
        # program's tests are definitions of the whole program, since a source with definitions
        # of its own would be left out of the units.
        vorlane_unity_build(${program})
        # In a unit every test source is an included file, for which GCC warns of a test class
        # holding a type of the anonymous namespace as it would in a header; each source is
        # still compiled only once.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
        endif()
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
    target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS})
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
    list(FIND VORLANE_LONG_TESTS ${name} long_rank)
    if(long_rank GREATER -1)
        math(EXPR cost "1000 - ${long_rank}")
        set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
    # Qt 6.4's Quick pixmap cache keeps the pictures a document loaded (image data, textures,
    # paint engines) in a cycle that is still there at LeakSanitizer's check at exit, and the
    # unwinder stops inside Qt, so no suppression can name it: the programs that load documents
    # (the QML tests and the program under test) run with ASan and UBSan but without the leak
    # check.
    if(VORLANE_SANITIZE AND (program STREQUAL "qml_tests" OR "vorlane-desktop" IN_LIST ARG_DEPENDS
                             OR "vorlane-desktop-test" IN_LIST ARG_DEPENDS))
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
endfunction()

# libFuzzer targets (VORLANE_FUZZ, cmake/VorlaneCompile.cmake): each adds libFuzzer's main, and
# its own sources (some compile in the few files they fuzz) get the coverage instrumentation. They
# live in the fuzz folders beside the tests of what they fuzz and are not ctest entries.

function(vorlane_fuzz_target name)
    add_executable(${name} ${ARGN})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
