#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NIMBRA_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

# The processor tests need no display; JUCE's GUI classes are only created
# by the plug-in checks, which get a virtual one when none is present.
cd "$build"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j 2
else
  ctest --output-on-failure -j 2
fi
