# Our own pictures, sounds and voices, made at build time by tools/artgen.
#
# Pictures: artgen draws every picture of src/services/picture_catalog into
# <build>/art/res/GIF/<id>.png and <build>/art/res/window/<name>.png and writes art.qrc;
# rcc packs them into one binary resource file, art.rcc, which the assembler copies as it
# stands into the OBJECT library tarmj_art (art_data.cmake writes its small source). Its object
# file is handed to everything that links tarmj_qt as an INTERFACE link item, so it lands
# on the final link line itself rather than in the static archive (where the linker would
# drop it, nothing referring to it). Its static initialiser then registers the pictures
# as :/res/... before main() runs: no Q_INIT_RESOURCE call is needed anywhere.
#
# Sounds: <build>/../common/music/*.wav, because the program looks for them in
# <its own folder>/../common (build/debug/tarmj finds build/common).
# Voices: <build>/../common/tarmj/ and .../mj/, target `voices`; part of ALL only when
# espeak-ng is installed, and a clear failure when asked for without it.
#
# Included at the end of the top-level CMakeLists.txt, after tarmj_qt and tarmj_tests.

if(NOT TARMJ_BUILD_QT OR NOT TARGET tarmj_qt)
  return()
endif()

file(GLOB ARTGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(artgen ${ARTGEN_SOURCES} ${CMAKE_SOURCE_DIR}/src/services/picture_catalog.cpp)
target_include_directories(artgen PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(artgen PRIVATE Qt6::Gui)
set_target_properties(artgen PROPERTIES AUTOMOC OFF)
tarmj_unity(artgen ${TARMJ_UNITY_APART_ARTGEN})

set(ART_DIR ${CMAKE_BINARY_DIR}/art)
get_filename_component(TARMJ_COMMON_DIR "${CMAKE_BINARY_DIR}/../common" ABSOLUTE)
# The generator draws without a display.
set(ARTGEN_RUN ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:artgen>)

# ---- pictures, embedded as Qt resources
add_custom_command(
  OUTPUT ${ART_DIR}/art.qrc ${ART_DIR}/pictures.stamp
  COMMAND ${ARTGEN_RUN} --pictures ${ART_DIR} --stamp ${ART_DIR}/pictures.stamp
  DEPENDS artgen
  COMMENT "Drawing the pictures"
  VERBATIM)
add_custom_command(
  OUTPUT ${ART_DIR}/art.rcc
  COMMAND Qt6::rcc --binary --no-compress --output ${ART_DIR}/art.rcc ${ART_DIR}/art.qrc
  DEPENDS ${ART_DIR}/art.qrc ${ART_DIR}/pictures.stamp
  COMMENT "Packing the pictures"
  VERBATIM)
add_custom_command(
  OUTPUT ${ART_DIR}/art_data.cpp
  COMMAND ${CMAKE_COMMAND} -DRCC=${ART_DIR}/art.rcc -DOUTPUT=${ART_DIR}/art_data.cpp
          -P ${CMAKE_CURRENT_LIST_DIR}/art_data.cmake
  DEPENDS ${ART_DIR}/art.rcc ${CMAKE_CURRENT_LIST_DIR}/art_data.cmake
  COMMENT "Embedding the pictures"
  VERBATIM)
add_library(tarmj_art OBJECT ${ART_DIR}/art_data.cpp)
set_source_files_properties(${ART_DIR}/art_data.cpp PROPERTIES OBJECT_DEPENDS ${ART_DIR}/art.rcc)
target_link_libraries(tarmj_art PRIVATE Qt6::Core)
set_target_properties(tarmj_art PROPERTIES AUTOMOC OFF)
target_link_libraries(tarmj_qt INTERFACE "$<TARGET_OBJECTS:tarmj_art>")

# ---- the sample props plug-in's chests, beside the plug-in (tools/props_plugin)
set(PLUGIN_PICTURES ${CMAKE_BINARY_DIR}/plugin/chest.png ${CMAKE_BINARY_DIR}/plugin/chest_open.png)
add_custom_command(
  OUTPUT ${PLUGIN_PICTURES}
  COMMAND ${ARTGEN_RUN} --plugin-pictures ${CMAKE_BINARY_DIR}/plugin
  DEPENDS artgen
  COMMENT "Drawing the props plug-in's chests"
  VERBATIM)
add_custom_target(plugin_pictures ALL DEPENDS ${PLUGIN_PICTURES})

# ---- table sounds
set(ART_SOUNDS)
foreach(name majiang dapai qupai xipai zhise tishi)
  list(APPEND ART_SOUNDS ${TARMJ_COMMON_DIR}/music/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${ART_SOUNDS}
  COMMAND ${ARTGEN_RUN} --sounds ${TARMJ_COMMON_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/sounds.cpp ${CMAKE_SOURCE_DIR}/tools/artgen/sounds.h
  COMMENT "Synthesising the table sounds"
  VERBATIM)
add_custom_target(art_sounds ALL DEPENDS ${ART_SOUNDS})

# ---- voices (slow: several hundred espeak-ng runs, so only redone when their code changes)
find_program(ESPEAK_NG espeak-ng)
if(ESPEAK_NG)
  add_custom_command(
    OUTPUT ${ART_DIR}/voices.stamp
    COMMAND ${ARTGEN_RUN} --voices ${TARMJ_COMMON_DIR} --espeak ${ESPEAK_NG}
            --stamp ${ART_DIR}/voices.stamp
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/voices.cpp ${CMAKE_SOURCE_DIR}/tools/artgen/voices.h
            ${CMAKE_SOURCE_DIR}/tools/artgen/sounds.cpp
    COMMENT "Speaking the voice sets"
    VERBATIM)
  add_custom_target(voices ALL DEPENDS ${ART_DIR}/voices.stamp)
else()
  add_custom_target(voices
    COMMAND ${CMAKE_COMMAND} -E echo "voices: espeak-ng is not installed (apt-get install espeak-ng)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()

# ---- review sheets, made on request: cmake --build <dir> --target art_contact_sheets
add_custom_target(art_contact_sheets
  COMMAND ${ARTGEN_RUN} --contact-sheets ${ART_DIR}/sheets
  COMMENT "Review sheets in ${ART_DIR}/sheets"
  VERBATIM)

# ---- tests
if(TARGET tarmj_tests)
  # The tests read the sounds and voices when they run: made before the tests are linked,
  # not before their sources are compiled (a target dependency would hold every test source
  # back until the generator is built and has spoken).
  target_compile_definitions(tarmj_tests PRIVATE TARMJ_COMMON_DIR="${TARMJ_COMMON_DIR}")
  set_property(TARGET tarmj_tests APPEND PROPERTY LINK_DEPENDS ${ART_SOUNDS})
  if(ESPEAK_NG)
    target_compile_definitions(tarmj_tests PRIVATE TARMJ_HAVE_VOICES=1)
    set_property(TARGET tarmj_tests APPEND PROPERTY LINK_DEPENDS ${ART_DIR}/voices.stamp)
  endif()
endif()
add_test(NAME art_reproducible
  COMMAND ${CMAKE_COMMAND} -DARTGEN=$<TARGET_FILE:artgen> -DREFERENCE=${ART_DIR}
          -DCOMMON=${TARMJ_COMMON_DIR} -DWORK=${CMAKE_BINARY_DIR}/art-reproducible
          -P ${CMAKE_SOURCE_DIR}/tests/art/reproducible.cmake)
set_tests_properties(art_reproducible PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
