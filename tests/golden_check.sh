#!/usr/bin/env bash
# Golden-image check of a few key screens: renders them with the headless
# program (the dummy video driver's software output is the same on every
# machine) and compares each with tests/golden/NAME.png, allowing a sliver
# of pixels to differ by a few percent.
#   tests/golden_check.sh path/to/blockrise            check
#   tests/golden_check.sh path/to/blockrise --update   make the goldens anew
set -euo pipefail

program=${1:?usage: golden_check.sh path/to/blockrise [--update]}
here=$(cd "$(dirname "$0")" && pwd)
golden="$here/golden"
scenes=(splash game combo settings popup daily_gift_won)
# Pixels allowed to differ by more than the fuzz, of 540 x 960.
max_pixels=1000
fuzz=4%

command -v compare >/dev/null || { echo "golden_check: ImageMagick's compare is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/../scripts/screenshots.sh" "$program" "$work" "${scenes[@]}" >/dev/null

if [ "${2:-}" = "--update" ]; then
  mkdir -p "$golden"
  for s in "${scenes[@]}"; do cp "$work/$s.png" "$golden/$s.png"; done
  echo "golden_check: wrote ${#scenes[@]} goldens to $golden"
  exit 0
fi

failed=0
for s in "${scenes[@]}"; do
  if [ ! -f "$golden/$s.png" ]; then
    echo "FAIL $s: no golden (make them with: $0 $program --update)" >&2
    failed=1
    continue
  fi
  # compare prints the count of differing pixels on stderr and exits 1 when any differ.
  diff=$(compare -metric AE -fuzz "$fuzz" "$golden/$s.png" "$work/$s.png" "$work/$s.diff.png" 2>&1 || true)
  diff=${diff%% *}
  if ! [[ "$diff" =~ ^[0-9]+$ ]]; then
    echo "FAIL $s: cannot compare: $diff" >&2
    failed=1
  elif [ "$diff" -gt "$max_pixels" ]; then
    echo "FAIL $s: $diff pixels differ (at most $max_pixels)" >&2
    failed=1
  else
    echo "ok $s: $diff pixels differ"
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "After an intended change of looks, make the goldens anew: make golden" >&2
  echo "(or: $0 $program --update), and look at them before committing." >&2
fi
exit "$failed"
