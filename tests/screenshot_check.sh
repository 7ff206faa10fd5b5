#!/usr/bin/env bash
# Drives the headless program to a screenshot and checks the answers and
# the picture: three JSON answers, all ok, and a 540 x 960 PNG.
set -euo pipefail

program=${1:?usage: screenshot_check.sh path/to/blockrise}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shot="$work/shot.png"
printf 'advance 1\nscreenshot %s\nquit\n' "$shot" |
  "$program" --headless --data-dir "$work/data" --seed 1 --date 2027-03-05 \
    >"$work/out" 2>"$work/err"

fail() {
  echo "FAIL: $*" >&2
  echo "--- stdout" >&2; cat "$work/out" >&2
  echo "--- stderr" >&2; cat "$work/err" >&2
  exit 1
}

[ "$(wc -l <"$work/out")" -eq 3 ] || fail "expected three answer lines"
while IFS= read -r answer; do
  case "$answer" in
    '{"ok":true'*) ;;
    *) fail "answer not ok: $answer" ;;
  esac
done <"$work/out"

[ -s "$shot" ] || fail "no screenshot written"
[ ! -e "$shot.tmp" ] || fail "temporary file left behind"
# PNG signature, then the IHDR chunk's width and height as big-endian words.
[ "$(od -An -tx1 -N8 "$shot" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG"
read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$shot")
width=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 ))
height=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
[ "$width" -eq 540 ] && [ "$height" -eq 960 ] || fail "picture is ${width}x${height}, not 540x960"
echo "ok: ${width}x${height} screenshot"
