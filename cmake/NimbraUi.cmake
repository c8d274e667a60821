# The editor (namespace nimbra::ui) and its embedded resources: the SVG
# artwork in resources/artwork and the typeface.

# The typeface comes from Debian's fonts-opendin package (an open DIN 1451
# face under the SIL Open Font License) and is embedded under the name the
# editor looks up; the font file itself is not kept in the repository.
find_file(NIMBRA_TYPEFACE_FILE OSP-DIN.ttf
  PATHS /usr/share/fonts/truetype/opendin /usr/local/share/fonts/truetype/opendin
  NO_DEFAULT_PATH)
if(NOT NIMBRA_TYPEFACE_FILE)
  message(FATAL_ERROR "OSP-DIN.ttf not found: install fonts-opendin (scripts/install-deps.sh does)")
endif()
set(nimbra_typeface "${CMAKE_CURRENT_BINARY_DIR}/resources/din1451alt.ttf")
configure_file("${NIMBRA_TYPEFACE_FILE}" "${nimbra_typeface}" COPYONLY)

file(GLOB nimbra_artwork CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/resources/artwork/*.svg")
juce_add_binary_data(nimbra_binary_data
  HEADER_NAME BinaryData.h
  NAMESPACE BinaryData
  SOURCES "${nimbra_typeface}" ${nimbra_artwork})
set_target_properties(nimbra_binary_data PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

file(GLOB_RECURSE NIMBRA_UI_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/ui/*.cpp")
add_library(nimbra_ui STATIC ${NIMBRA_UI_SOURCES})
nimbra_own_sources(${NIMBRA_UI_SOURCES})
target_link_libraries(nimbra_ui PUBLIC nimbra_processor nimbra_binary_data)
