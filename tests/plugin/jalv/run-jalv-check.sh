#!/usr/bin/env bash
# The LV2 bundle in a host that is not built on JUCE: Debian's jalv, on a JACK
# server with the dummy driver that this script starts and stops itself.
#
#   run-jalv-check.sh <Nimbra.lv2 bundle> <plug-in URI> <work folder>
#
# 1. jalv (console) loads the plug-in; a JACK MIDI client plays notes into it
#    and its audio output is recorded: the recording must not be silent.
# 2. jalv.gtk3 shows the plug-in's own editor (needs a display): a window of
#    the editor's medium size, 1113 x 521, must come up inside it.
# Every wait is bounded, so a hang fails the check instead of blocking.
set -uo pipefail
bundle="$1"
uri="$2"
work="$3"

fail() {
  echo "jalv check: $*" >&2
  exit 1
}

for tool in jackd jack_wait jack_lsp jack_connect jack_midiseq jack_rec jalv jalv.gtk3 xwininfo python3; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -d "$bundle" ] || fail "no bundle at $bundle"
[ -n "${DISPLAY:-}" ] || fail "needs a display (run under xvfb-run)"

rm -rf "$work"
mkdir -p "$work/lv2" "$work/home"
ln -s "$(cd "$bundle" && pwd)" "$work/lv2/$(basename "$bundle")"
export LV2_PATH="$work/lv2"
export HOME="$work/home" # the editor's settings file goes here
export JACK_DEFAULT_SERVER="nimbra-check-$$"
export JACK_NO_AUDIO_RESERVATION=1

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null; done
  sleep 0.5
  for pid in "${pids[@]}"; do kill -9 "$pid" 2> /dev/null; done
  wait 2> /dev/null
}
trap cleanup EXIT

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds="$1"
  shift
  local end=$((SECONDS + seconds))
  until "$@" > /dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.2
  done
}

jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
pids+=($!)
timeout 20 jack_wait -w -t 15 > /dev/null 2>&1 || fail "the JACK server did not start: $(tail -3 "$work/jackd.log")"

# 1. Sound from MIDI.
# jalv reads commands from its input and quits at its end: a pipe that this
# script holds open (and nothing writes to) keeps it running.
mkfifo "$work/input"
exec 3<> "$work/input"
jalv -n nimbra -x "$uri" < "$work/input" > "$work/jalv.log" 2>&1 &
pids+=($!)
wait_for 30 sh -c "jack_lsp | grep -q '^nimbra:'" || fail "jalv did not load the plug-in: $(tail -5 "$work/jalv.log")"
jack_lsp > "$work/ports.txt"
midi_in=$(jack_lsp -t | awk '/^nimbra:/{port=$0; next} /midi/{if (port != "" && port !~ /out/) print port; port=""} {port=""}' | head -n 1)
[ -n "$midi_in" ] || midi_in=$(grep '^nimbra:' "$work/ports.txt" | grep -i -E 'midi|event|in' | grep -v -i out | head -n 1)
audio_out=$(grep '^nimbra:' "$work/ports.txt" | grep -i out | head -n 1)
[ -n "$midi_in" ] && [ -n "$audio_out" ] || fail "ports not found: $(tr '\n' ' ' < "$work/ports.txt")"

# Middle C for half a second in every second.
jack_midiseq sequencer 48000 0 60 24000 > "$work/midiseq.log" 2>&1 &
pids+=($!)
wait_for 10 sh -c "jack_lsp | grep -q '^sequencer:'" || fail "the MIDI sequencer did not start"
timeout 10 jack_connect "sequencer:out" "$midi_in" || fail "cannot connect MIDI to $midi_in"

timeout 20 jack_rec -f "$work/out.wav" -d 3 "$audio_out" > "$work/rec.log" 2>&1 || fail "recording failed: $(tail -3 "$work/rec.log")"
python3 - "$work/out.wav" << 'PY' || fail "the plug-in stayed silent under jalv"
import array, sys, wave
with wave.open(sys.argv[1]) as w:
    width = w.getsampwidth()
    frames = w.readframes(w.getnframes())
if width == 2:
    samples = array.array("h", frames)
    peak = max((abs(s) for s in samples), default=0) / 32768.0
elif width == 4:
    samples = array.array("i", frames)
    peak = max((abs(s) for s in samples), default=0) / 2147483648.0
else:
    sys.exit("unexpected sample width %d" % width)
print("jalv check: peak %.3f over %d samples" % (peak, len(samples)))
sys.exit(0 if peak > 0.01 else 1)
PY

for pid in "${pids[@]:1}"; do kill "$pid" 2> /dev/null; done

# 2. The editor embedded by jalv.gtk3.
jalv.gtk3 -n nimbra-ui -s "$uri" < "$work/input" > "$work/jalv-gtk.log" 2>&1 &
pids+=($!)
wait_for 30 sh -c "xwininfo -root -tree | grep -q ' 1113x521+'" || {
  xwininfo -root -tree > "$work/windows.txt" 2>&1
  fail "no 1113x521 editor window came up: $(tail -5 "$work/jalv-gtk.log")"
}
echo "jalv check: sound and editor OK"
