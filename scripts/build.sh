#!/usr/bin/env bash
# Configures and builds Nimbra into ./build (or $NIMBRA_BUILD_DIR).
# Extra arguments name the targets to build (all by default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NIMBRA_BUILD_DIR:-$root/build}"
jobs="${NIMBRA_JOBS:-$(nproc)}"

# Lets ccache reuse objects between clones in different folders.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -gt 0 ]; then
  for target in "$@"; do
    cmake --build "$build" -j "$jobs" --target "$target"
  done
else
  cmake --build "$build" -j "$jobs"
fi
