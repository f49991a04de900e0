# Compiler settings shared by every target of the project.

add_compile_options(-Wall -Wextra -Wpedantic)
if(VORLANE_WERROR)
    add_compile_options(-Werror)
endif()

add_compile_definitions(
    QT_NO_CAST_FROM_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
)

if(VORLANE_SANITIZE)
    set(_sanitizers -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_compile_options(${_sanitizers})
    add_link_options(${_sanitizers})
endif()

# vorlane_add_library(<name> [SOURCES ...]): a static library for one top-level
# folder; its headers are included as "<folder>/<sub>/<Header>.h".
function(vorlane_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
