# Sourced by sanitize.sh and fuzz.sh: the clang build tree they share, with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage
# instrumentation, without the plug-in formats.

# Lets ccache reuse objects between build folders and clones.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

configure_asan_tree() {
  local build="$1"
  if ! command -v clang++ > /dev/null; then
    echo "clang++ is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNIMBRA_FUZZ=ON -DNIMBRA_PLUGIN=OFF -DNIMBRA_BUILD_BENCHMARKS=OFF -DNIMBRA_JUCE_CHECKS=ON > /dev/null
}
