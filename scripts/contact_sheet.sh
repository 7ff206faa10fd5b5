#!/usr/bin/env bash
# Two sheets from the screenshots of scripts/screenshots.sh: the key screens
# side by side, and a merge in 0.05 s steps. `contact_sheet.sh SHOTS OUTDIR`.
set -euo pipefail
shots=${1:?usage: contact_sheet.sh SCREENSHOT_DIR OUTDIR}
out=${2:?usage: contact_sheet.sh SCREENSHOT_DIR OUTDIR}

key=(splash start game combo popup notice_new daily_gift_won game_over_final hammer swap settings
  leaderboard)
files=()
for name in "${key[@]}"; do files+=("$shots/$name.png"); done
montage "${files[@]}" -tile 6x -geometry 270x480+8+8 -background '#0f1226' \
  -font DejaVu-Sans -fill '#c9d0e8' -pointsize 16 -set label '%t' "$out/contact_sheet.png"
montage "$shots"/merge/*s.png -tile 8x -geometry 216x384+6+6 -background '#0f1226' \
  -font DejaVu-Sans -fill '#c9d0e8' -pointsize 14 -set label '%t' "$out/merge_sequence.png"
echo "$out/contact_sheet.png $out/merge_sequence.png"
