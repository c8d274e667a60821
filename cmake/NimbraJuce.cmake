# JUCE's modules, compiled once per build configuration into one static
# library that the processor, the editor, the plug-in formats, the tools and
# the tests all link (JUCE's module targets add their sources to whatever
# links them, so they are linked privately here and their include paths and
# definitions re-exported).

find_package(JUCE CONFIG REQUIRED)

add_library(nimbra_juce STATIC)

if(NIMBRA_PLUGIN)
  # The standalone app needs the audio devices and JUCE's audio utilities.
  set(nimbra_juce_modules juce::juce_audio_utils juce::juce_audio_devices)
else()
  # Builds without the plug-in formats (the sanitizer and fuzz trees) leave
  # out the device and app code that nothing they test uses.
  set(nimbra_juce_modules)
endif()
list(APPEND nimbra_juce_modules
  juce::juce_audio_processors
  juce::juce_audio_formats
  juce::juce_audio_basics
  juce::juce_gui_extra
  juce::juce_gui_basics
  juce::juce_graphics
  juce::juce_data_structures
  juce::juce_events
  juce::juce_core)

# Debian's JUCE reads images through the system's libpng and libjpeg.
target_link_libraries(nimbra_juce
  PRIVATE ${nimbra_juce_modules}
  PUBLIC juce::juce_recommended_config_flags juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

target_compile_definitions(nimbra_juce PUBLIC
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_JACK=1
  JUCE_ALSA=1
  JUCE_JACK_CLIENT_NAME="Nimbra"
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  # Menus and dialogs are asynchronous: a host's plug-in window must never
  # be blocked by a nested message loop.
  JUCE_MODAL_LOOPS_PERMITTED=0)

# Developer builds (the sanitizer tree) let JUCE's leak detector and its
# assertions report in optimised code too: one line on stderr each, on which
# the tests fail. The plug-ins people install stay quiet.
if(NIMBRA_JUCE_CHECKS)
  target_compile_definitions(nimbra_juce PUBLIC JUCE_CHECK_MEMORY_LEAKS=1 JUCE_LOG_ASSERTIONS=1)
endif()

# What linking the modules privately does not pass on: their headers and the
# JUCE_MODULE_AVAILABLE_* flags (the plug-in wrappers read these too).
target_include_directories(nimbra_juce INTERFACE
  $<TARGET_PROPERTY:nimbra_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(nimbra_juce INTERFACE
  $<TARGET_PROPERTY:nimbra_juce,COMPILE_DEFINITIONS>)
set_target_properties(nimbra_juce PROPERTIES
  POSITION_INDEPENDENT_CODE TRUE
  VISIBILITY_INLINES_HIDDEN TRUE
  C_VISIBILITY_PRESET hidden
  CXX_VISIBILITY_PRESET hidden)
