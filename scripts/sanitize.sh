#!/usr/bin/env bash
# Builds the test suite with the sanitizers and runs it under CTest.
#
#   scripts/sanitize.sh [asan|tsan|all]      (default: all)
#
# asan  AddressSanitizer + UndefinedBehaviorSanitizer with clang, leak checks
#       on: every test executable of a build without the plug-in formats
#       (voice, engine, processor, real-time, renderer, sound, editor). The
#       tree is compiled with libFuzzer's instrumentation as well, so that
#       scripts/fuzz.sh builds its targets in the same tree and JUCE is
#       compiled with these flags once for both.
# tsan  ThreadSanitizer: the processor tests that share state between threads
#       (test names containing "Concurrent"), in a build without the editor
#       and the plug-in formats.
#
# NIMBRA_ASAN_BUILD_DIR  (default <repo>/build-asan; scripts/fuzz.sh uses it too)
# NIMBRA_TSAN_BUILD_DIR  (default <repo>/build-tsan)
# NIMBRA_TSAN_REPEAT     runs of each threaded test (default 1); more runs try
#                        more interleavings
# NIMBRA_JOBS            parallel compile jobs (default: the number of cores)
#
# Exits non-zero on any failing test or sanitizer report.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
asan_build="${NIMBRA_ASAN_BUILD_DIR:-$root/build-asan}"
tsan_build="${NIMBRA_TSAN_BUILD_DIR:-$root/build-tsan}"
jobs="${NIMBRA_JOBS:-$(nproc)}"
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
source "$root/scripts/sanitizer-tree.sh"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
# The soak test renders less audio under the sanitizers' slowdown.
export NIMBRA_SOAK_SECONDS="${NIMBRA_SOAK_SECONDS:-60}"

run_ctest() {
  local build="$1"
  shift
  # As in scripts/test.sh: a virtual display where there is none.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    (cd "$build" && xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure "$@")
  else
    (cd "$build" && ctest --output-on-failure "$@")
  fi
}

run_asan() {
  echo "== ASan+UBSan: every test executable"
  configure_asan_tree "$asan_build"
  local targets
  targets=$(ninja -C "$asan_build" -t targets all | sed -n 's/^\(nimbra_[a-z_]*_tests\): phony$/\1/p' | sort -u)
  if [ -z "$targets" ]; then
    echo "sanitize: no test executables found in $asan_build" >&2
    exit 1
  fi
  echo "building: $(echo $targets)"
  # shellcheck disable=SC2086
  cmake --build "$asan_build" -j "$jobs" --target $targets
  run_ctest "$asan_build" -j 2 -E '_NOT_BUILT$'
}

run_tsan() {
  echo "== TSan: tests that share the processor between threads"
  cmake -S "$root" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBRA_SANITIZE_THREAD=ON \
    -DNIMBRA_UI=OFF -DNIMBRA_PLUGIN=OFF -DNIMBRA_BUILD_BENCHMARKS=OFF > /dev/null
  cmake --build "$tsan_build" -j "$jobs" --target nimbra_processor_tests
  run_ctest "$tsan_build" -R Concurrent -E '_NOT_BUILT$' --no-tests=error --repeat until-fail:"$repeat"
}

case "$mode" in
  asan) run_asan ;;
  tsan) run_tsan ;;
  all) run_asan; run_tsan ;;
esac
