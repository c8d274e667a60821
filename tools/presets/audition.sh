#!/bin/sh
# Auditions every factory program: renders each one on the renderer's demo
# phrase to a WAV file, draws the spectrogram sheet of all 76, and checks
# every peak against the level window (-12 to -1 dBFS, no clipping).
#
#   tools/presets/audition.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR holds a configured build of the project (default: build-presets);
# OUT_DIR receives NN-name.wav per program, sheet.png and peaks.txt
# (default: BUILD_DIR/audition).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-presets}
out=${2:-$build/audition}

cmake --build "$build" --target nimbra_render
render=$(find "$build" -type f -name nimbra-render -perm -u+x | head -n 1)
[ -n "$render" ] || { echo "nimbra-render not found under $build" >&2; exit 1; }

mkdir -p "$out"
program=0
while [ "$program" -lt 76 ]; do
    name=$(python3 - "$root" "$program" <<'PY'
import re, sys
text = open(sys.argv[1] + "/tests/common/ExpectedProgramNames.h").read()
names = re.findall(r'"([^"]*)"', text[text.index("{"):])
print(re.sub(r"[^A-Za-z0-9]+", "_", names[int(sys.argv[2])]).strip("_"))
PY
)
    file=$(printf '%s/%02d-%s.wav' "$out" "$program" "$name")
    "$render" --quiet --demo --program "$program" --format float --output "$file"
    program=$((program + 1))
done

"$render" --quiet --demo --sheet "$out/sheet.png"
python3 "$here/peaks.py" "$out"/[0-9][0-9]-*.wav | tee "$out/peaks.txt"
