# The JUCE-free libraries: the integer voice core, the shared state records
# (parameter cache, sequence state) and the audio engine.

file(GLOB_RECURSE NIMBRA_VOICE_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/voice/*.cpp")
file(GLOB_RECURSE NIMBRA_ENGINE_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/engine/*.cpp")

# Voice core: pure C++, no JUCE.
if(NIMBRA_VOICE_SOURCES)
  add_library(nimbra_voice STATIC ${NIMBRA_VOICE_SOURCES})
  target_include_directories(nimbra_voice PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/src")
else()
  add_library(nimbra_voice INTERFACE)
  target_include_directories(nimbra_voice INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/src")
endif()
nimbra_own_sources(${NIMBRA_VOICE_SOURCES})

# Records shared between the processor and the engine across threads.
set(NIMBRA_STATE_SOURCES
  "${CMAKE_CURRENT_SOURCE_DIR}/src/state/SequenceState.cpp")
add_library(nimbra_state STATIC ${NIMBRA_STATE_SOURCES})
target_include_directories(nimbra_state PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/src")
nimbra_own_sources(${NIMBRA_STATE_SOURCES})

# Engine: no GUI, no JUCE; plain structs at its interface.
add_library(nimbra_engine STATIC ${NIMBRA_ENGINE_SOURCES})
target_link_libraries(nimbra_engine PUBLIC nimbra_voice nimbra_state)
nimbra_own_sources(${NIMBRA_ENGINE_SOURCES})
