# What the documents draw with, served beside the module.

# The pictures of the picture table, under qrc:/images/ (scripts/fetch-icons.sh writes them).
set(_images ${PROJECT_SOURCE_DIR}/resources/images)
file(STRINGS ${_images}/icons.tsv _rows REGEX "^[^#]")
set(_image_files ${_images}/LICENSE)
foreach(_row ${_rows})
    string(REGEX REPLACE "\t.*" "" _file "${_row}")
    list(APPEND _image_files "${_images}/${_file}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_images}/icons.tsv)
qt_add_resources(vorlane_qml interface_images
    PREFIX /images
    BASE ${_images}
    FILES ${_image_files})

# The two animations of the beta popup, under qrc:/animations/ (resources/animations/ makes them).
qt_add_resources(vorlane_qml interface_animations
    PREFIX /animations
    BASE ${PROJECT_SOURCE_DIR}/resources/animations
    FILES ${PROJECT_SOURCE_DIR}/resources/animations/hello.json
          ${PROJECT_SOURCE_DIR}/resources/animations/thanks.json)

# The nine upright weights of Debian's Inter, under the names the theme's font loaders ask for
# (Qt reads the format from the content), with their licence.
set(VORLANE_INTER_FONT_DIR /usr/share/fonts/opentype/inter CACHE PATH "Folder of the Inter OTF files")
set(_font_files)
foreach(_weight Thin ExtraLight Light Regular Medium SemiBold Bold ExtraBold Black)
    set(_font ${VORLANE_INTER_FONT_DIR}/Inter-${_weight}.otf)
    if(NOT EXISTS ${_font})
        message(FATAL_ERROR "${_font} is missing: install fonts-inter (scripts/install-deps.sh)")
    endif()
    set_source_files_properties(${_font} PROPERTIES QT_RESOURCE_ALIAS Inter-${_weight}.ttf)
    list(APPEND _font_files ${_font})
endforeach()
set_source_files_properties(/usr/share/doc/fonts-inter/copyright
    PROPERTIES QT_RESOURCE_ALIAS LICENSE)
# Stored uncompressed, so that the fonts are used in place (program/InterfaceFont.cpp).
qt_add_resources(vorlane_qml interface_fonts
    PREFIX /fonts
    OPTIONS --no-compress
    FILES ${_font_files} /usr/share/doc/fonts-inter/copyright)

# The translations, id-based, under :/translations/<language>.qm. The update_translations target
# collects the ids of the documents and of the formatting helpers into the .ts files
# (docs/TEXTS_AND_PICTURES.md).
set(_ts_dir ${PROJECT_SOURCE_DIR}/translations)
set(_languages en ru ar)
set(_ts_files)
foreach(_language ${_languages})
    list(APPEND _ts_files ${_ts_dir}/vorlane_${_language}.ts)
endforeach()
qt_add_lrelease(vorlane_qml
    TS_FILES ${_ts_files}
    OPTIONS -idbased -silent
    QM_FILES_OUTPUT_VARIABLE _qm_files)
foreach(_language ${_languages})
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/vorlane_${_language}.qm
        PROPERTIES QT_RESOURCE_ALIAS ${_language}.qm)
endforeach()
qt_add_resources(vorlane_qml interface_translations
    PREFIX /translations
    FILES ${_qm_files})

list(TRANSFORM VORLANE_QML_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE _documents)
# The texts the formatting helpers and the models hand to the documents.
list(APPEND _documents ${PROJECT_SOURCE_DIR}/format/Format.cpp ${PROJECT_SOURCE_DIR}/format/FormatPickers.cpp
    ${PROJECT_SOURCE_DIR}/models/ContactListModel.cpp ${PROJECT_SOURCE_DIR}/models/UserInfo.cpp)
string(REPLACE ";" "\n" _document_list "${_documents}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/translation_sources.lst "${_document_list}\n")
add_custom_target(update_translations
    COMMAND $<TARGET_FILE:Qt6::lupdate> -silent -locations none -no-obsolete
            @${CMAKE_CURRENT_BINARY_DIR}/translation_sources.lst -ts ${_ts_files}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/translations.py tidy ${_ts_files}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Collecting the interface's text ids into translations/"
    VERBATIM)

# The call window's tones and the message chime, under qrc:/sounds/ (scripts/make-call-tones.sh
# makes them).
qt_add_resources(vorlane_qml interface_sounds
    PREFIX /sounds
    BASE ${PROJECT_SOURCE_DIR}/resources/sounds
    FILES ${PROJECT_SOURCE_DIR}/resources/sounds/LICENSE
          ${PROJECT_SOURCE_DIR}/resources/sounds/ringtone.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/calling.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/voip_connecting.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/declined.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/reconnecting.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/waiting.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/busy.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/ended.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/connected.mp3
          ${PROJECT_SOURCE_DIR}/resources/sounds/incoming_message_sound.mp3)
