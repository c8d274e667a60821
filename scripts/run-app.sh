#!/usr/bin/env bash
# Installs what is missing, builds the standalone app and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${NIMBRA_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" Nimbra_Standalone

app="$(find "$build/Nimbra_artefacts" -type f -path '*/Standalone/Nimbra' | head -n 1)"
exec "$app" "$@"
