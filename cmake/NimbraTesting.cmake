# How test executables are registered with CTest.

find_package(GTest REQUIRED)
include(GoogleTest)

# Tests that put windows on the display (and may read it back or move its
# pointer) take turns: CTest runs no two of them at the same time.
set(NIMBRA_ON_SCREEN_PROPERTIES RESOURCE_LOCK screen)

# Registers every test of `target`; ON_SCREEN marks programs that open windows.
# With NIMBRA_JUCE_CHECKS a leaked JUCE object or a failed JUCE assertion
# fails the test it happened in.
function(nimbra_discover_tests target)
  cmake_parse_arguments(ARG "ON_SCREEN" "" "" ${ARGN})
  set(properties)
  if(ARG_ON_SCREEN)
    list(APPEND properties ${NIMBRA_ON_SCREEN_PROPERTIES})
  endif()
  if(NIMBRA_JUCE_CHECKS)
    list(APPEND properties FAIL_REGULAR_EXPRESSION "JUCE Assertion failure")
  endif()
  if(properties)
    list(PREPEND properties PROPERTIES)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${properties})
endfunction()
