# The plug-in (Standalone, VST3, LV2): the entry point that ties the processor
# to its editor, wrapped by JUCE for each format.

set(NIMBRA_LV2_URI "https://corvanta.example/plugins/nimbra")

juce_add_plugin(Nimbra
  COMPANY_NAME "Corvanta"
  COMPANY_WEBSITE ""
  PRODUCT_NAME "Nimbra"
  VERSION "${PROJECT_VERSION}"
  BUNDLE_ID "com.corvanta.nimbra"
  IS_SYNTH TRUE
  NEEDS_MIDI_INPUT TRUE
  NEEDS_MIDI_OUTPUT FALSE
  IS_MIDI_EFFECT FALSE
  EDITOR_WANTS_KEYBOARD_FOCUS FALSE
  PLUGIN_MANUFACTURER_CODE Crvt
  PLUGIN_CODE Nmbr
  VST3_CATEGORIES Instrument Synth
  LV2URI "${NIMBRA_LV2_URI}"
  FORMATS Standalone VST3 LV2
  COPY_PLUGIN_AFTER_BUILD FALSE)

# The code every format shares: the entry point in src/plugin/ itself.
file(GLOB NIMBRA_PLUGIN_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/plugin/*.cpp")
target_sources(Nimbra PRIVATE ${NIMBRA_PLUGIN_SOURCES})
nimbra_own_sources(${NIMBRA_PLUGIN_SOURCES})

# Debian's JUCE ignores LV2URI, so the wrapper gets it by hand.
target_compile_definitions(Nimbra PUBLIC JucePlugin_LV2URI="${NIMBRA_LV2_URI}")
target_link_libraries(Nimbra PUBLIC nimbra_ui)

# The standalone app's editor (the front panel over a playable keyboard
# strip), a library of its own so that its tests link it without the app.
file(GLOB NIMBRA_STANDALONE_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/plugin/standalone/*.cpp")
add_library(nimbra_standalone STATIC ${NIMBRA_STANDALONE_SOURCES})
nimbra_own_sources(${NIMBRA_STANDALONE_SOURCES})
target_link_libraries(nimbra_standalone PUBLIC nimbra_ui)

# The app itself (its application class and window) replaces JUCE's default
# standalone application in the Standalone format only; VST3 and LV2 do
# not change.
file(GLOB NIMBRA_STANDALONE_APP_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/plugin/standalone/app/*.cpp")
target_sources(Nimbra_Standalone PRIVATE ${NIMBRA_STANDALONE_APP_SOURCES})
nimbra_own_sources(${NIMBRA_STANDALONE_APP_SOURCES})
target_compile_definitions(Nimbra_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_link_libraries(Nimbra_Standalone PRIVATE nimbra_standalone)
