# Compiler settings shared by every target of the project.

add_compile_options(-Wall -Wextra -Wpedantic)
# Qt's logging macros are variadic and take no argument in qCDebug(category) << ...: clang's
# pedantic mode warns at every such line.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-Wno-gnu-zero-variadic-macro-arguments)
endif()
if(VORLANE_WERROR)
    add_compile_options(-Werror)
endif()

# Every unit with POSIX threads, as most get from the Qt and Poco targets they link: clang takes a
# precompiled header only from a compile of the same setting.
add_compile_options(-pthread)

add_compile_definitions(
    QT_NO_CAST_FROM_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
)

if(VORLANE_SANITIZE)
    set(_sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    # -O1, as sanitizers are usually run: the reports keep their frames, and the compile takes
    # far less than at the build type's -O2.
    add_compile_options(${_sanitizers} -O1)
    add_link_options(${_sanitizers})
    # For the few checks that mean nothing under a sanitizer (resident memory), whichever
    # compiler builds.
    add_compile_definitions(VORLANE_SANITIZED)
endif()

# libFuzzer targets (clang only; see scripts/fuzz.sh) are built in the sanitizer build: the
# fuzz targets and the layer libraries they link get the fuzzer's coverage instrumentation
# (vorlane_fuzz_target, vorlane_share_library_pch), and each fuzz target adds libFuzzer's main.
option(VORLANE_FUZZ "Build the libFuzzer targets (clang only; see scripts/fuzz.sh)" OFF)
if(VORLANE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VORLANE_FUZZ needs clang (CXX=clang++)")
endif()

# Without debug information compiles take about 0.7 of the time and links much less; reports
# still name functions from the symbol table. The test script builds without it.
if(NOT VORLANE_DEBUG_INFO)
    add_compile_options(-g0)
endif()

# lld links in a seventh of GNU ld's time, the large test programs of the sanitizer build most of
# all. -DVORLANE_LLD=OFF links with the compiler's default linker.
find_program(VORLANE_LLD ld.lld)
if(VORLANE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# With ccache, GCC must name the precompiled header in its preprocessed output.
if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
endif()

# Headers of Qt that most translation units of a library include, precompiled once per
# library target.
set(VORLANE_PCH_HEADERS
    <QByteArray>
    <QDateTime>
    <QDir>
    <QFile>
    <QHash>
    <QJsonArray>
    <QJsonDocument>
    <QJsonObject>
    <QList>
    <QLoggingCategory>
    <QMap>
    <QObject>
    <QPointer>
    <QSharedPointer>
    <QString>
    <QStringList>
    <QTimer>
    <QUrl>
    <QVariant>
    <functional>
    <memory>
)

# vorlane_unity_build(<targets...>): the targets' sources compiled sixteen to a translation unit;
# names in their anonymous namespaces must differ within a target. Against eight, the units take a
# tenth less to compile and clang-tidy a quarter less to check; with more, the QML documents' units
# take longer.
function(vorlane_unity_build)
    foreach(target ${ARGN})
        set_target_properties(${target} PROPERTIES UNITY_BUILD ${VORLANE_UNITY_BUILD}
                                                   UNITY_BUILD_BATCH_SIZE 16)
    endforeach()
endfunction()

# vorlane_usage_targets(<out> [WITH_LINK_ONLY] <links...>): the targets whose usage requirements
# (definitions, options, include folders) a target gets through the links, added to the list
# <out>: each link and what it passes on, though not what it links only to be linked itself
# ($<LINK_ONLY:...>) unless WITH_LINK_ONLY asks for every target whose code the links bring.
function(vorlane_usage_targets out)
    cmake_parse_arguments(ARG "WITH_LINK_ONLY" "" "" ${ARGN})
    set(seen ${${out}})
    set(mode)
    if(ARG_WITH_LINK_ONLY)
        set(mode WITH_LINK_ONLY)
    endif()
    foreach(link ${ARG_UNPARSED_ARGUMENTS})
        if(mode)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        endif()
        if(NOT TARGET ${link})
            continue()
        endif()
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
            set(link ${aliased})
        endif()
        if(link IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${link})
        get_target_property(passed ${link} INTERFACE_LINK_LIBRARIES)
        if(passed)
            vorlane_usage_targets(seen ${mode} ${passed})
        endif()
    endforeach()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# vorlane_folder_targets(<out> <folder> <types...>): the targets of those types (STATIC_LIBRARY,
# EXECUTABLE...) made under the folder and its subfolders, added to the list <out>.
function(vorlane_folder_targets out folder)
    set(found ${${out}})
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type IN_LIST ARGN)
            list(APPEND found ${target})
        endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder ${subfolders})
        vorlane_folder_targets(found ${subfolder} ${ARGN})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# vorlane_share_pch(<targets property> <headers variable> [QT_MODULES <modules...>]
#                   [OPTIONS <options...>]): the targets listed in the global property precompile
# the headers once for every target of the same settings (target_precompile_headers REUSE_FROM a
# target that only precompiles them) instead of once each: several seconds of a compile per
# target. The settings are the options and the system's and Qt's definitions (_FILE_OFFSET_BITS,
# QT_NO_CAST...) the targets a target links give it, the only ones the headers test; of the Qt
# modules only those of QT_MODULES count (Core if none), the modules whose macros (QT_GUI_LIB...)
# the headers test and whose headers they include. The definitions of a target itself are no
# system's or Qt's; OPTIONS are every such target's own. GCC's -Winvalid-pch (an error with
# -Werror) says if a target's settings do not fit its precompiled header. Called once the whole
# project is read, when every target has its links. clang compares more than GCC and refuses a
# precompiled header of other settings outright.
function(vorlane_share_pch property headers_variable)
    cmake_parse_arguments(ARG "" "" "QT_MODULES;OPTIONS" ${ARGN})
    if(NOT ARG_QT_MODULES)
        set(ARG_QT_MODULES Core)
    endif()
    list(TRANSFORM ARG_QT_MODULES PREPEND Qt6:: OUTPUT_VARIABLE counted)
    get_property(targets GLOBAL PROPERTY ${property})
    foreach(target ${targets})
        get_target_property(links ${target} LINK_LIBRARIES)
        set(linked)
        vorlane_usage_targets(linked ${links})
        set(definitions)
        set(options)
        set(qt_modules)
        foreach(link ${linked})
            if(link MATCHES "^Qt6::")
                if(NOT link IN_LIST counted)
                    continue()
                endif()
                list(APPEND qt_modules ${link})
            endif()
            get_target_property(linked_definitions ${link} INTERFACE_COMPILE_DEFINITIONS)
            foreach(definition ${linked_definitions})
                if(definition MATCHES "^(_|QT_)")
                    list(APPEND definitions ${definition})
                endif()
            endforeach()
            get_target_property(linked_options ${link} INTERFACE_COMPILE_OPTIONS)
            if(linked_options)
                list(APPEND options ${linked_options})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES definitions)
        list(SORT definitions)
        list(REMOVE_DUPLICATES options)
        list(SORT qt_modules)
        string(MD5 key "${property}|${qt_modules}|${definitions}|${options}")
        string(SUBSTRING ${key} 0 8 key)
        set(donor vorlane_pch_${key})
        if(NOT TARGET ${donor})
            set(source ${PROJECT_BINARY_DIR}/pch/${donor}.cpp)
            file(CONFIGURE OUTPUT ${source}
                 CONTENT "// The precompiled header of ${target} and the targets like it.\n")
            add_library(${donor} OBJECT ${source})
            set_target_properties(${donor} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
            target_link_libraries(${donor} PRIVATE Qt6::Core ${qt_modules})
            target_compile_definitions(${donor} PRIVATE ${definitions})
            target_compile_options(${donor} PRIVATE ${options} ${ARG_OPTIONS})
            target_precompile_headers(${donor} PRIVATE ${${headers_variable}})
        endif()
        target_precompile_headers(${target} REUSE_FROM ${donor})
    endforeach()
endfunction()

# vorlane_fuzzed_targets(<out>): the targets the fuzz targets link (vorlane_fuzz_target), however
# indirectly, once the whole project is read.
function(vorlane_fuzzed_targets out)
    set(fuzzed)
    get_property(fuzz_targets GLOBAL PROPERTY VORLANE_FUZZ_TARGETS)
    foreach(target ${fuzz_targets})
        get_target_property(links ${target} LINK_LIBRARIES)
        vorlane_usage_targets(fuzzed WITH_LINK_ONLY ${links})
    endforeach()
    set(${out} ${fuzzed} PARENT_SCOPE)
endfunction()

# The layer libraries share their precompiled headers. Those a fuzz target links get the fuzzer's
# coverage instrumentation, the others not: no fuzzer runs them, and the instrumentation costs
# their compile a tenth more and their tests under the sanitizers its counters.
function(vorlane_share_library_pch)
    vorlane_fuzzed_targets(fuzzed)
    get_property(libraries GLOBAL PROPERTY VORLANE_LIBRARIES)
    foreach(library ${libraries})
        if(library IN_LIST fuzzed)
            target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
            set_property(GLOBAL APPEND PROPERTY VORLANE_FUZZED_LIBRARIES ${library})
        else()
            set_property(GLOBAL APPEND PROPERTY VORLANE_PLAIN_LIBRARIES ${library})
        endif()
    endforeach()
    vorlane_share_pch(VORLANE_PLAIN_LIBRARIES VORLANE_PCH_HEADERS)
    vorlane_share_pch(VORLANE_FUZZED_LIBRARIES VORLANE_PCH_HEADERS
                      OPTIONS -fsanitize=fuzzer-no-link)
endfunction()

# vorlane_add_library(<name> [SOURCES ...]): a static library for one layer folder, with the
# precompiled Qt headers above; its headers are included as "<folder>/<sub>/<Header>.h".
function(vorlane_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    get_property(libraries GLOBAL PROPERTY VORLANE_LIBRARIES)
    if(NOT libraries)
        cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vorlane_share_library_pch)
    endif()
    set_property(GLOBAL APPEND PROPERTY VORLANE_LIBRARIES ${name})
    vorlane_unity_build(${name})
endfunction()

# vorlane_module_beside(<program> <module>): a copy of a module the program loads (a plugin named
# lib<module>.so) in the program's folder, remade whenever the module is.
function(vorlane_module_beside program module)
    get_target_property(folder ${program} BINARY_DIR)
    set(copy ${folder}/lib${module}.so)
    add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${copy}
        DEPENDS ${module}
        COMMENT "The module ${module} beside ${program}")
    add_custom_target(${program}-${module} DEPENDS ${copy})
    add_dependencies(${program} ${program}-${module})
endfunction()

# vorlane_program_launcher(<name> <program>): the executable <name> that blocks the quit signals
# and executes <program> (program/launcher/ProgramLauncher.c), which must be named <name>-main
# and lie in the same folder. The launcher is libc alone, linked statically, without the
# project's compile and link options (the sanitizers' run-time cannot link statically, and
# nothing of this file needs them).
function(vorlane_program_launcher name program)
    get_target_property(program_name ${program} NAME)
    if(NOT program_name STREQUAL "${name}-main")
        message(FATAL_ERROR "The program of the launcher ${name} must be named ${name}-main")
    endif()
    add_executable(${name} ${PROJECT_SOURCE_DIR}/program/launcher/ProgramLauncher.c)
    set_target_properties(${name} PROPERTIES
        COMPILE_OPTIONS "-Wall;-Wextra;-Wpedantic;$<$<BOOL:${VORLANE_WERROR}>:-Werror>"
        LINK_OPTIONS "-static"
        C_STANDARD 11
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    add_dependencies(${name} ${program})
endfunction()
