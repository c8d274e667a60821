# Validates the Turtle files of the built LV2 bundle with sord_validate against
# the LV2 vocabularies installed on the system (Debian's lv2-dev).
#
#   cmake -DSORD_VALIDATE=<program> -DBUNDLE=<Nimbra.lv2> -DLV2_SCHEMA_DIR=<dir>
#         -DPLUGIN_URI=<uri> -DWORK_DIR=<scratch dir> -P ValidateLv2Turtle.cmake
#
# Fails on every error sord_validate reports (syntax errors, undefined
# properties, values outside a property's range or datatype, ...) except the
# few listed below, which concern statements JUCE writes verbatim into every
# LV2 bundle and which no host depends on.

foreach(var SORD_VALIDATE BUNDLE LV2_SCHEMA_DIR PLUGIN_URI WORK_DIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

if(NOT EXISTS "${SORD_VALIDATE}")
  message(FATAL_ERROR "sord_validate not found (Debian package sordi); run scripts/install-deps.sh")
endif()
if(NOT EXISTS "${LV2_SCHEMA_DIR}/core.lv2/lv2core.ttl")
  message(FATAL_ERROR "no LV2 vocabularies in '${LV2_SCHEMA_DIR}' (Debian package lv2-dev); run scripts/install-deps.sh")
endif()

file(GLOB bundle_files "${BUNDLE}/*.ttl")
foreach(required manifest.ttl dsp.ttl)
  if(NOT EXISTS "${BUNDLE}/${required}")
    message(FATAL_ERROR "the bundle '${BUNDLE}' has no ${required}")
  endif()
endforeach()

# The vocabularies: every bundle beside core.lv2 whose manifest declares no
# plug-in. Plug-in bundles installed there are left out, so that their faults
# are not reported as ours.
set(schema_files)
file(GLOB vocabulary_bundles LIST_DIRECTORIES true "${LV2_SCHEMA_DIR}/*.lv2")
foreach(vocabulary_bundle ${vocabulary_bundles})
  if(NOT EXISTS "${vocabulary_bundle}/manifest.ttl")
    continue()
  endif()
  file(READ "${vocabulary_bundle}/manifest.ttl" manifest)
  if(NOT manifest MATCHES "lv2:Plugin")
    file(GLOB vocabulary_files "${vocabulary_bundle}/*.ttl")
    list(APPEND schema_files ${vocabulary_files})
  endif()
endforeach()

# The factory presets store the program number under a state key of the
# plug-in's own (<URI:Program>). State keys are private to a plug-in and need
# no published vocabulary, but sord_validate reports every property it cannot
# find defined; declaring exactly this key keeps every other undefined
# property an error.
file(MAKE_DIRECTORY "${WORK_DIR}")
set(state_keys "${WORK_DIR}/nimbra-state-keys.ttl")
file(WRITE "${state_keys}"
  "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
  "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
  "@prefix xsd: <http://www.w3.org/2001/XMLSchema#> .\n"
  "<${PLUGIN_URI}:Program> a rdf:Property ;\n"
  "  rdfs:label \"program number\" ;\n"
  "  rdfs:range xsd:int .\n")

execute_process(
  COMMAND "${SORD_VALIDATE}" -l ${schema_files} "${state_keys}" ${bundle_files}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)

# Tolerated reports, matched against the whole single-line report
# ("error: <message>\t<subject>\t<predicate>\t<object>"):
#  - doap:maintainer and doap:release on the plug-in: their domain is
#    doap:Project, and the plug-in is typed lv2:InstrumentPlugin only. LV2
#    describes plug-ins with DOAP terms by convention and RDF does not require
#    the type to be stated, so hosts read these as written.
#  - The UI description names the options interface (extension data) among the
#    UI's optional features and ui:noUserResize (a feature) among its extension
#    data. Both are optional declarations in JUCE's fixed UI template: a host
#    skips an optional feature it does not provide, and the UI answers a query
#    for noUserResize with nothing, so neither changes what is instantiated.
string(REGEX REPLACE "([.+?*()|^$])" "\\\\\\1" uri "${PLUGIN_URI}")
set(lv2 "http://lv2plug\\.in/ns/lv2core#")
set(tolerated
  "^error: Subject not in domain <http://usefulinc\\.com/ns/doap#Project>\t${uri}\thttp://usefulinc\\.com/ns/doap#(maintainer|release)\t[^\t]+$"
  "^error: Object not in range <${lv2}Feature>\t${uri}:UI\t${lv2}optionalFeature\thttp://lv2plug\\.in/ns/ext/options#interface$"
  "^error: Object not in range <${lv2}ExtensionData>\t${uri}:UI\t${lv2}extensionData\thttp://lv2plug\\.in/ns/extensions/ui#noUserResize$")

string(REPLACE "\r" "" report "${out}\n${err}")
string(REPLACE ";" "\\;" report "${report}")
string(REPLACE "\n" ";" lines "${report}")

# Each report starts with "error:"; reports about a property's domain or range
# carry the offending triple on an indented line that follows.
set(reports)
set(current "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\t" AND NOT current STREQUAL "")
    string(APPEND current "${line}")
    continue()
  endif()
  if(NOT current STREQUAL "")
    list(APPEND reports "${current}")
    set(current "")
  endif()
  if(line MATCHES "^Found ([0-9]+) errors")
    set(found "${CMAKE_MATCH_1}")
  elseif(line MATCHES "error")
    set(current "${line}")
  endif()
endforeach()
if(NOT current STREQUAL "")
  list(APPEND reports "${current}")
endif()

set(failures)
set(ignored 0)
foreach(line IN LISTS reports)
  set(is_tolerated FALSE)
  foreach(pattern IN LISTS tolerated)
    if(line MATCHES "${pattern}")
      set(is_tolerated TRUE)
    endif()
  endforeach()
  if(is_tolerated)
    math(EXPR ignored "${ignored} + 1")
  else()
    list(APPEND failures "${line}")
  endif()
endforeach()

if(failures)
  list(LENGTH failures count)
  string(REPLACE ";" "\n" shown "${failures}")
  message(FATAL_ERROR "${count} Turtle error(s) in ${BUNDLE}:\n${shown}")
endif()
# Every error sord_validate counted must have been read as a report, and it
# exits non-zero only when it found errors.
if(NOT DEFINED found)
  message(FATAL_ERROR "sord_validate gave no summary (status ${status}):\n${out}\n${err}")
endif()
if(NOT found EQUAL ignored OR (NOT status EQUAL 0 AND ignored EQUAL 0))
  message(FATAL_ERROR "sord_validate counted ${found} errors, ${ignored} were read (status ${status}):\n${out}\n${err}")
endif()

list(LENGTH bundle_files bundle_count)
list(LENGTH schema_files schema_count)
message(STATUS "${bundle_count} Turtle files of ${BUNDLE} valid against ${schema_count} LV2 vocabulary files "
               "(${ignored} tolerated reports)")
