#!/usr/bin/env bash
# Builds the test suite with the sanitizers and runs it under CTest.
#
#   scripts/sanitize.sh [asan|tsan|all]      (default: all)
#
# asan  AddressSanitizer + UndefinedBehaviorSanitizer (NIMBRA_SANITIZE=ON),
#       leak checks on. First the JUCE-free layers (voice, engine) in a
#       core-only build, then every other test executable that links the
#       plug-in's shared code (processor, renderer, sound). The plug-in hosting
#       tests are left out: they would compile JUCE's hosting code a second time
#       for tests that mostly exercise JUCE's format wrappers.
# tsan  ThreadSanitizer (NIMBRA_SANITIZE_THREAD=ON): the processor tests that
#       share state between threads (test names containing "Concurrent").
#
# NIMBRA_ASAN_BUILD_DIR  (default <repo>/build-asan; the core-only build goes
#                        to its "core" subfolder, the rest to "full")
# NIMBRA_TSAN_BUILD_DIR  (default <repo>/build-tsan)
# NIMBRA_TSAN_REPEAT     runs of each threaded test (default 1); more runs try
#                        more interleavings
# NIMBRA_JOBS            parallel compile jobs (default 2)
#
# Exits non-zero on any failing test or sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
asan_build="${NIMBRA_ASAN_BUILD_DIR:-$root/build-asan}"
tsan_build="${NIMBRA_TSAN_BUILD_DIR:-$root/build-tsan}"
jobs="${NIMBRA_JOBS:-2}"
repeat="${NIMBRA_TSAN_REPEAT:-1}"
mode="${1:-all}"

case "$mode" in
  asan|tsan|all) ;;
  *) echo "usage: $0 [asan|tsan|all]" >&2; exit 2 ;;
esac
if ! [[ "$repeat" =~ ^[0-9]+$ ]] || [ "$repeat" -lt 1 ]; then
  echo "sanitize: NIMBRA_TSAN_REPEAT must be a positive number" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"

# Lets ccache reuse objects between build folders and clones (the core-only
# and the full ASan builds compile the voice and engine identically).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# Any report fails the test that caused it.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# The soak test renders less audio under the sanitizers' slowdown.
export NIMBRA_SOAK_SECONDS="${NIMBRA_SOAK_SECONDS:-60}"

configure() {
  local build="$1"
  shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNIMBRA_BUILD_BENCHMARKS=OFF "$@" > /dev/null
}

run_ctest() {
  local build="$1"
  shift
  # As in scripts/test.sh: a virtual display where there is none.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    (cd "$build" && xvfb-run -a ctest --output-on-failure "$@")
  else
    (cd "$build" && ctest --output-on-failure "$@")
  fi
}

run_asan() {
  echo "== ASan+UBSan: voice and engine"
  configure "$asan_build/core" -DNIMBRA_SANITIZE=ON -DNIMBRA_CORE_ONLY=ON
  cmake --build "$asan_build/core" -j "$jobs"
  run_ctest "$asan_build/core" -j 2

  echo "== ASan+UBSan: processor, renderer and sound"
  configure "$asan_build/full" -DNIMBRA_SANITIZE=ON -DNIMBRA_CORE_ONLY=OFF
  # Every test executable except the core ones (done above) and the hosting tests.
  local targets
  targets=$(ninja -C "$asan_build/full" -t targets all \
    | sed -n 's/^\(nimbra_[a-z_]*_tests\): phony$/\1/p' \
    | grep -vE '^nimbra_(voice|engine|plugin_host)_tests$' | sort -u)
  if [ -z "$targets" ]; then
    echo "sanitize: no test executables found in $asan_build/full" >&2
    exit 1
  fi
  echo "building: $(echo $targets)"
  # shellcheck disable=SC2086
  cmake --build "$asan_build/full" -j "$jobs" --target $targets
  # Executables that were not built register a "<name>_NOT_BUILT" test; the
  # checks of the plug-in bundles (not built here) start with "Plugin".
  run_ctest "$asan_build/full" -j 2 -E '_NOT_BUILT$|^Plugin'
}

run_tsan() {
  echo "== TSan: tests that share the processor between threads"
  configure "$tsan_build" -DNIMBRA_SANITIZE_THREAD=ON
  cmake --build "$tsan_build" -j "$jobs" --target nimbra_processor_tests
  run_ctest "$tsan_build" -R Concurrent -E '_NOT_BUILT$' --no-tests=error --repeat until-fail:"$repeat"
}

case "$mode" in
  asan) run_asan ;;
  tsan) run_tsan ;;
  all) run_asan; run_tsan ;;
esac
