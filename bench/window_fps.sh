#!/usr/bin/env bash
# window_fps.sh FROM TO PROGRAM [ARG...]: runs PROGRAM, which prints frame
# stats lines ({"seconds":S,"frames":N,"moving_frames":M,"moving_seconds":T},
# one a second), and between FROM and TO seconds after its start measures
# its frames a second, the same counting only frames that follow one another
# closely, and its share of one core (in %, all its threads). Prints
# "FPS MOVING_FPS CPU".
set -euo pipefail
from=${1:?usage: window_fps.sh FROM TO PROGRAM [ARG...]}
to=${2:?}
shift 2
out=$(mktemp)
"$@" >"$out" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$out"' EXIT
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sample() { echo "$(ticks) $EPOCHREALTIME $(tail -n 1 "$out")"; }
sleep "$from"
first=$(sample)
sleep "$((to - from))"
last=$(sample)
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
# Each sample: ticks, wall seconds, then the program's latest stats line.
awk -v a="$first" -v b="$last" -v hz="$(getconf CLK_TCK)" -v kb="$peak_kb" '
  function field(s, key,   m) { return match(s, "\"" key "\":[0-9.]+") ? substr(s, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0 : -1 }
  BEGIN {
    split(a, x, " "); split(b, y, " ")
    frames = field(b, "frames") - field(a, "frames")
    seconds = field(b, "seconds") - field(a, "seconds")
    moving = field(b, "moving_frames") - field(a, "moving_frames")
    moving_s = field(b, "moving_seconds") - field(a, "moving_seconds")
    if (seconds <= 0 || moving_s <= 0) { print "n/a n/a n/a n/a"; exit }
    printf "%.1f %.1f %.1f %.1f\n", frames / seconds, moving / moving_s, (y[1] - x[1]) * 100 / hz / (y[2] - x[2]), kb / 1024
  }'
