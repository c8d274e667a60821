#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each one for a
# bounded time against its committed seed corpus.
#
#   scripts/fuzz.sh [seconds-per-target]      (default 60)
#
# NIMBRA_FUZZ_TARGETS  space-separated subset of: engine cutoff_text state_blob user_preset processor
#                      (default: all five)
# NIMBRA_FUZZ_BUILD_DIR  build directory (default: <repo>/build-asan, the tree
#                      scripts/sanitize.sh builds its ASan+UBSan tests in)
# NIMBRA_FUZZ_SEED     libFuzzer's random seed (default: a new one each run);
#                      CI fixes it so that its runs explore the same inputs
#
# Prints every target's final libFuzzer statistics (executions per second,
# coverage) and exits non-zero if any target crashed, hung, reported a
# sanitizer error or an invalid output. Findings are written to
# <build>/fuzz-artifacts/; new corpus entries collect in <build>/fuzz-corpus/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NIMBRA_FUZZ_BUILD_DIR:-${NIMBRA_ASAN_BUILD_DIR:-$root/build-asan}}"
seconds="${1:-60}"
targets="${NIMBRA_FUZZ_TARGETS:-engine cutoff_text state_blob user_preset processor}"

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: $0 [seconds-per-target]" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"

build_targets=()
for t in $targets; do
  case "$t" in
    engine|cutoff_text|state_blob|user_preset|processor) ;;
    *) echo "fuzz: unknown target '$t'" >&2; exit 2 ;;
  esac
  build_targets+=("nimbra_fuzz_$t")
done

source "$root/scripts/sanitizer-tree.sh"
configure_asan_tree "$build"
cmake --build "$build" --target "${build_targets[@]}" -j "${NIMBRA_JOBS:-$(nproc)}"

mkdir -p "$build/fuzz-artifacts"
# Undefined-behaviour reports in the logs come with their call stack.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=()
summary=()
for t in $targets; do
  binary="$build/tests/fuzz/nimbra_fuzz_$t"
  seeds="$root/tests/fuzz/corpus/$t"
  work="$build/fuzz-corpus/$t"
  log="$build/fuzz-artifacts/$t.log"
  mkdir -p "$work"
  echo "== fuzz $t for ${seconds} s"
  status=0
  # libFuzzer stops after -max_total_time; the outer timeout only catches a
  # fuzzer that cannot stop (a hang inside one input is libFuzzer's -timeout).
  timeout --signal=KILL $((seconds + 120)) "$binary" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t-" \
    ${NIMBRA_FUZZ_SEED:+-seed="$NIMBRA_FUZZ_SEED"} \
    "$work" "$seeds" > "$log" 2>&1 || status=$?
  final="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)"
  execs="$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)"
  if [ "$status" -ne 0 ]; then
    echo "fuzz $t FAILED (exit $status); log: $log" >&2
    grep -E 'ERROR|SUMMARY|runtime error|fuzz:|Test unit written' "$log" | head -20 >&2 || true
    failed+=("$t")
    summary+=("$t: FAILED")
  else
    echo "$final"
    summary+=("$t: ${execs:-?} exec/s; ${final#*DONE   }")
  fi
done

echo "== fuzz summary (${seconds} s per target)"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in: ${failed[*]}" >&2
  exit 1
fi
