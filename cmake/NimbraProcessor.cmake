# The JUCE processor: parameters, programs, state, presets.

file(GLOB_RECURSE NIMBRA_PROCESSOR_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/src/processor/*.cpp")

add_library(nimbra_processor STATIC ${NIMBRA_PROCESSOR_SOURCES})
nimbra_own_sources(${NIMBRA_PROCESSOR_SOURCES})
target_link_libraries(nimbra_processor PUBLIC nimbra_engine nimbra_juce)
