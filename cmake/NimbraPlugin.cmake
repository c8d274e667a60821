# The plug-in (Standalone, VST3, LV2) and its shared code, built with JUCE.

find_package(JUCE CONFIG REQUIRED)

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

file(GLOB_RECURSE NIMBRA_PROCESSOR_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/processor/*.cpp")
file(GLOB_RECURSE NIMBRA_UI_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/ui/*.cpp")

target_sources(Nimbra PRIVATE ${NIMBRA_PROCESSOR_SOURCES} ${NIMBRA_UI_SOURCES})
nimbra_own_sources(${NIMBRA_PROCESSOR_SOURCES} ${NIMBRA_UI_SOURCES})
target_include_directories(Nimbra PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/src")

target_compile_definitions(Nimbra
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JucePlugin_LV2URI="${NIMBRA_LV2_URI}")

target_link_libraries(Nimbra
  PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_devices
    juce::juce_gui_extra
  PUBLIC
    nimbra_engine
    juce::juce_recommended_config_flags
    juce::juce_recommended_lto_flags)
