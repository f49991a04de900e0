# Test programs. The test classes under one top folder of tests/ (tests/persistor,
# tests/foundation/* ...) are built into one program, <folder>_tests (one link and one moc
# step instead of one per class); every class is a ctest entry of its own that runs the program with the class's
# name (tests/support/TestMain.h). A new test folder needs nothing but its vorlane_add_test
# calls.
#
# vorlane_add_test(<name> SOURCES <files...> [CLASS <TestClass>] [LIBS <targets...>]
#                  [ENV <VAR=value...>] [DEFINITIONS <NAME=value...>] [DEPENDS <targets...>]
#                  [WITHOUT_LEAK_CHECK [WITHOUT_NEW_DELETE_CHECK]])
# The class is the first source's base name unless CLASS names it. The sources of a program see
# VORLANE_TESTS_DIR (the tests/ folder), VORLANE_PYTHON and the DEFINITIONS of all its tests.
# Each test runs with HOME, XDG_* and TMPDIR pointing at its own temporary folder, so nothing a
# test does reaches the user's real data.
#
# Under the sanitizers (VORLANE_SANITIZE) a test WITHOUT_LEAK_CHECK runs with ASan and UBSan but
# without LeakSanitizer's check at exit, for leaks of Qt and of the system that no suppression
# can name:
# - Qt 6.4's Quick pixmap cache keeps the pictures a document loaded (image data, textures,
#   paint engines) in a cycle that is still there at the check, and the unwinder stops inside
#   Qt: every program that loads documents (the QML tests and the program under test).
# - Mesa's OpenGL driver on a display (in the program, or loaded by the preload's thread) leaks
#   in a module it unloads before the check, which LeakSanitizer then cannot name.
# WITHOUT_NEW_DELETE_CHECK also drops ASan's check of the size a delete frees, for the web
# engine: Chromium deletes objects of its own through a pointer of another size when a web view
# goes.
find_package(Qt6 REQUIRED COMPONENTS Test)
# Qt Test defines each program's source and build folders, for QFINDTESTDATA, which no test uses:
# without them the test programs can share their precompiled headers.
get_target_property(_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_test_definitions}")

set(VORLANE_TEST_PCH_HEADERS
    ${VORLANE_PCH_HEADERS}
    <QCoreApplication>
    <QProcess>
    <QSignalSpy>
    <QTemporaryDir>
    <QTest>
)

# The compile options of the tests' own code, the test programs and the static libraries of
# tests/: -O0, a quarter less to compile than at -O1 with GCC, and a third of the instrumented
# compile at -O1 under the sanitizers; what the tests exercise, the layer libraries, keeps its
# build's level, and so does what a fuzz target runs. In a unit every test source is an included
# file, for which GCC warns of a test class holding a type of the anonymous namespace as it would
# in a header; each source is still compiled only once.
set(VORLANE_TEST_PROGRAM_OPTIONS -O0)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND VORLANE_TEST_PROGRAM_OPTIONS -Wno-subobject-linkage)
endif()

# The test program of the calling folder; made on first use.
function(vorlane_test_program out)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REGEX REPLACE "/.*" "" folder "${relative}")
    set(program ${folder}_tests)
    if(NOT TARGET ${program})
        add_executable(${program})
        set_target_properties(${program} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/${folder}")
        # The Qt headers nearly every test source includes, precompiled once for the programs of
        # the same settings: they are about a third of a test source's compile.
        get_property(programs GLOBAL PROPERTY VORLANE_TEST_PROGRAMS)
        if(NOT programs)
            cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vorlane_share_test_pch)
        endif()
        set_property(GLOBAL APPEND PROPERTY VORLANE_TEST_PROGRAMS ${program})
        target_compile_options(${program} PRIVATE ${VORLANE_TEST_PROGRAM_OPTIONS})
        target_link_libraries(${program} PRIVATE test_main Qt6::Test)
        target_compile_definitions(${program} PRIVATE
            VORLANE_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests" VORLANE_PYTHON="/usr/bin/python3")
        # Sixteen test sources to a translation unit, as the layer libraries. The settings of a
        # program's tests are definitions of the whole program, since a source with definitions
        # of its own would be left out of the units.
        vorlane_unity_build(${program})
    endif()
    set(${out} ${program} PARENT_SCOPE)
endfunction()

# The test programs share precompiled headers, and so do the static libraries of tests/ (with the
# layer libraries' headers): those a fuzz target links at the build's level, the others at the
# test programs'.
function(vorlane_share_test_pch)
    # Qt Test's header includes its parts for these modules when their macros are defined.
    vorlane_share_pch(VORLANE_TEST_PROGRAMS VORLANE_TEST_PCH_HEADERS
                      QT_MODULES Core Test Gui Widgets Network
                      OPTIONS ${VORLANE_TEST_PROGRAM_OPTIONS})
    vorlane_fuzzed_targets(fuzzed)
    set(libraries)
    vorlane_folder_targets(libraries ${PROJECT_SOURCE_DIR}/tests STATIC_LIBRARY)
    foreach(library ${libraries})
        if(library IN_LIST fuzzed)
            set_property(GLOBAL APPEND PROPERTY VORLANE_FUZZED_TEST_LIBRARIES ${library})
        else()
            set_property(GLOBAL APPEND PROPERTY VORLANE_TEST_LIBRARIES ${library})
            target_compile_options(${library} PRIVATE ${VORLANE_TEST_PROGRAM_OPTIONS})
        endif()
    endforeach()
    vorlane_share_pch(VORLANE_TEST_LIBRARIES VORLANE_PCH_HEADERS
                      OPTIONS ${VORLANE_TEST_PROGRAM_OPTIONS})
    vorlane_share_pch(VORLANE_FUZZED_TEST_LIBRARIES VORLANE_PCH_HEADERS)
endfunction()

function(vorlane_add_test name)
    cmake_parse_arguments(ARG "WITHOUT_LEAK_CHECK;WITHOUT_NEW_DELETE_CHECK" "CLASS"
                          "SOURCES;LIBS;ENV;DEFINITIONS;DEPENDS" ${ARGN})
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
    # loaded machine before ctest's time-out of the entry does. Mesa's software renderer keeps
    # the shaders it compiled in one cache for all entries, as it keeps them for a person's
    # every start: each entry's own empty cache had every picture test compile them again.
    set(environment QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=3600000
        MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/tests/shader-cache ${ARG_ENV})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
    vorlane_test_cost(${name})
    if(ARG_WITHOUT_NEW_DELETE_CHECK AND NOT ARG_WITHOUT_LEAK_CHECK)
        message(FATAL_ERROR "${name}: WITHOUT_NEW_DELETE_CHECK comes with WITHOUT_LEAK_CHECK")
    endif()
    if(ARG_WITHOUT_LEAK_CHECK)
        if(ARG_WITHOUT_NEW_DELETE_CHECK)
            set(checks_dropped WITHOUT_NEW_DELETE_CHECK)
        endif()
        vorlane_test_without_leak_check(${name} ${checks_dropped})
    endif()
endfunction()

# vorlane_add_check(<name> COMMAND <command...> [WORKING_DIRECTORY <dir>] [TIMEOUT <s>]
#                   [ENVIRONMENT <VAR=value...>]): an entry that runs no code this build compiles:
# a script over the sources, the stand-in server's own tests, Qt's tools over files both builds
# generate alike. The sanitizer build would run the very same a second time, so only the normal
# build has it.
function(vorlane_add_check name)
    cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
    if(VORLANE_SANITIZE)
        return()
    endif()
    if(NOT ARG_WORKING_DIRECTORY)
        set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_test(NAME ${name} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    if(ARG_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    vorlane_test_cost(${name})
endfunction()

# vorlane_test_cost(<test>): a test of VORLANE_LONG_TESTS (tests/CMakeLists.txt) gets a cost by its
# place there, above every other entry; for a test added by add_test of its own too.
function(vorlane_test_cost name)
    list(FIND VORLANE_LONG_TESTS ${name} long_rank)
    if(long_rank GREATER -1)
        math(EXPR cost "1000 - ${long_rank}")
        set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
endfunction()

# vorlane_test_without_leak_check(<test> [WITHOUT_NEW_DELETE_CHECK]): vorlane_add_test's
# WITHOUT_LEAK_CHECK, for a test added by add_test of its own (after its ENVIRONMENT is set). The
# options replace the test script's ASAN_OPTIONS for that test.
function(vorlane_test_without_leak_check name)
    cmake_parse_arguments(ARG "WITHOUT_NEW_DELETE_CHECK" "" "" ${ARGN})
    if(NOT VORLANE_SANITIZE)
        return()
    endif()
    set(options detect_leaks=0:abort_on_error=1)
    if(ARG_WITHOUT_NEW_DELETE_CHECK)
        string(APPEND options :new_delete_type_mismatch=0)
    endif()
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=${options}")
endfunction()

# libFuzzer targets (VORLANE_FUZZ, cmake/VorlaneCompile.cmake): each adds libFuzzer's main, and
# its own sources (some compile in the few files they fuzz) get the coverage instrumentation. They
# live in the fuzz folders beside the tests of what they fuzz and are not ctest entries.

function(vorlane_fuzz_target name)
    add_executable(${name} ${ARGN})
    set_property(GLOBAL APPEND PROPERTY VORLANE_FUZZ_TARGETS ${name})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
