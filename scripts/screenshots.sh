#!/usr/bin/env bash
# Drives the headless program through scripted scenes and writes one PNG per
# scene: `scripts/screenshots.sh PROGRAM OUTDIR [SCENE...]` (all scenes when
# none is named). Every scene starts from its own save file, seed and date,
# so the pictures are the same on every run and every machine.
set -euo pipefail

program=${1:?usage: screenshots.sh path/to/blockrise OUTDIR [SCENE...]}
out=${2:?usage: screenshots.sh path/to/blockrise OUTDIR [SCENE...]}
shift 2
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A save file: five lanes of seven block ids (lane 1 first, row 1 first),
# then score, best, diamonds, highest block, tier letter, multiplier, spawn set.
save() {
  local lanes=("$1" "$2" "$3" "$4" "$5") score=$6 best=$7 diamonds=$8 max=$9 level=${10}
  local mult=${11} numbers=${12} grid="" lane row id
  for lane in 0 1 2 3 4 5 6; do
    local cells=""
    for row in 0 1 2 3 4 5 6 7 8; do
      id=0
      if ((lane >= 1 && lane <= 5 && row >= 1 && row <= 7)); then
        read -r -a ids <<<"${lanes[lane - 1]}"
        id=${ids[row - 1]}
        cells+="[$((61 + 92 * (lane - 1))),$((80 + 92 * (row - 1))),$id],"
      else
        cells+="[0,0,0],"
      fi
    done
    grid+="[${cells%,}],"
  done
  printf '{"sound":1,"myLevel":"%s","score":%s,"bestScore":%s,"myDiamonds":%s,"LanesArray":[%s],"maxOcta":%s,"myScoreMultiplier":%s,"gameover":0,"numbers":[%s],"day":4,"month":3}\n' \
    "$level" "$score" "$best" "$diamonds" "${grid%,}" "$max" "$mult" "$numbers"
}

# A board in play over tiers B and C, with a four-merge chain ready in
# lane 2 for a "32B" (spawn index 4).
mid_game() {
  save "21 17 13 15 12 0 0" "19 18 17 16 0 0 0" "22 20 14 13 12 15 0" "18 21 16 14 13 0 0" \
    "16 13 12 15 0 0 0" 48210 61375 1245 22 C 10 "12,13,14,15,16,17"
}

# The highest block "512A" with the climb below it in lane 1: a "5" shot
# there merges six times up to "1B", which unlocks stage B.
climb() {
  save "10 9 8 7 6 5 0" "3 4 2 0 0 0 0" "2 3 0 0 0 0 0" "4 2 0 0 0 0 0" "3 0 0 0 0 0 0" \
    1880 1880 340 10 A 1 "2,3,4,5,6,7"
}

# "2B" at the top of lane 1 with its climb: a "7" shot makes "4B", which
# moves the spawn set and is followed by the two notices.
climb_b() {
  save "12 11 10 9 8 7 0" "3 4 2 0 0 0 0" "2 3 0 0 0 0 0" "4 2 0 0 0 0 0" "3 0 0 0 0 0 0" \
    5120 5120 340 12 B 5 "2,3,4,5,6,7"
}

# A full board but for the bottom of lane 5; no two neighbours are equal,
# so a "128A" shot there (spawn index 5), with a "64A" next, leaves no move.
blocked() {
  save "2 3 4 5 6 7 2" "3 4 5 6 7 2 3" "4 5 6 7 2 3 4" "5 6 7 2 3 4 5" "6 7 2 3 4 6 0" \
    9216 12800 80 9 A 1 "2,3,4,5,6,7"
}

# Runs one scene: NAME, the save (or "" for a fresh install), extra options,
# then the commands after the game screen's start.
scene() {
  local name=$1 save_text=$2 options=$3 commands=$4
  local dir="$work/$name"
  mkdir -p "$dir"
  [ -n "$save_text" ] && printf '%s' "$save_text" >"$dir/mn6.json"
  [ -n "${LEADERBOARD:-}" ] && printf '%s' "$LEADERBOARD" >"$dir/leaderboard.json"
  # The clock's time of day is fixed too, for the gift's countdown.
  # shellcheck disable=SC2086
  printf 'time 18:47:12\n%b\nquit\n' "$commands" |
    "$program" --headless --data-dir "$dir" --seed 7 --date 2027-03-05 $options \
      >"$dir/answers" 2>"$dir/log"
  if grep -qv '^{"ok":true[,}]' "$dir/answers"; then
    echo "screenshots: scene $name failed:" >&2
    grep -v '^{"ok":true' "$dir/answers" >&2
    exit 1
  fi
  echo "$out/$name.png"
}

shot() { printf 'screenshot %s/%s.png' "$out" "$1"; }
# The first 0.8 s of the mid-game chain in 0.05 s steps, as merge/0.05s.png
# to merge/0.80s.png (the time after the lane tap).
merge_steps() {
  mkdir -p "$out/merge"
  local t
  for t in $(seq -f '%.2f' 0.05 0.05 0.80); do
    printf 'advance 0.05\nscreenshot %s/merge/%ss.png\n' "$out" "$t"
  done
}
# Frames every 0.05 s up to UNTIL seconds as DIR/PREFIX_0.05s.png and on.
steps() {
  local dir=$1 prefix=$2 until=$3 t
  mkdir -p "$out/$dir"
  for t in $(seq -f '%.2f' 0.05 0.05 "$until"); do
    printf 'advance 0.05\nscreenshot %s/%s/%s_%ss.png\n' "$out" "$dir" "$prefix" "$t"
  done
}
# Launch screens, then the start panel's tap; `rand` fixes the first next block.
play() { printf 'rand %s\\nadvance 9.6\\ntap Button_start\\nadvance 0.6' "$1"; }

run() {
  case $1 in
    splash) scene splash "" "" "advance 2.2\n$(shot splash)" ;;
    loading) scene loading "" "" "advance 6.4\n$(shot loading)" ;;
    loading_steps) scene loading_steps "" "" "advance 3.5\n$(steps launch loading 6.0)" ;;
    start) scene start "$(mid_game)" "" "advance 10.4\n$(shot start)" ;;
    tutorial) scene tutorial "" "" "advance 9.6\ntap Button_start\nadvance 1.0\n$(shot tutorial)" ;;
    tutorial_merge) scene tutorial_merge "" "" \
      "advance 9.6\ntap Button_start\nadvance 0.6\ntap btn_lane2\nadvance 1.5\n$(shot tutorial_merge)" ;;
    game) scene game "$(mid_game)" "" "$(play 0)\n$(shot game)" ;;
    merge) scene merge "$(mid_game)" "" "$(play 4)\ntap btn_lane2\n$(merge_steps)" ;;
    combo) scene combo "$(mid_game)" "" "$(play 4)\ntap btn_lane2\nadvance 3.35\n$(shot combo)" ;;
    combo_gems) scene combo_gems "$(mid_game)" "" "$(play 4)\ntap btn_lane2\nadvance 3.45\n$(shot combo_gems)" ;;
    popup) scene popup "$(climb)" "" "$(play 3)\ntap btn_lane1\nadvance 4.6\n$(shot popup)" ;;
    popup_loading) scene popup_loading "$(climb)" "" \
      "$(play 3)\ntap btn_lane1\nadvance 4.6\ntap ScnNewBlock/Button_yes\nadvance 0.3\n$(shot popup_loading)" ;;
    reward) scene reward "$(climb)" "" \
      "$(play 3)\ntap btn_lane1\nadvance 4.6\ntap ScnNewBlock/Button_no\nadvance 0.7\n$(shot reward)" ;;
    notice_new) scene notice_new "$(climb_b)" "" \
      "$(play 5)\ntap btn_lane1\nadvance 4.6\ntap ScnNewBlock/Button_no\nadvance 2.6\n$(shot notice_new)" ;;
    notice_removed) scene notice_removed "$(climb_b)" "" \
      "$(play 5)\ntap btn_lane1\nadvance 4.6\ntap ScnNewBlock/Button_no\nadvance 2.6\ntap Button_yes1\nadvance 0.8\n$(shot notice_removed)" ;;
    game_over) scene game_over "$(blocked)" "" "$(play 5)\nrand 4\ntap btn_lane5\nadvance 2.2\n$(shot game_over)" ;;
    game_over_final) scene game_over_final "$(blocked)" "" \
      "$(play 5)\nrand 4\ntap btn_lane5\nadvance 1\ntap Node_GameOver1/Button_no\nadvance 0.5\n$(shot game_over_final)" ;;
    hammer) scene hammer "$(mid_game)" "" "$(play 0)\ntap btn_hammer\nadvance 0.5\n$(shot hammer)" ;;
    hammer_strike) scene hammer_strike "$(mid_game)" "" \
      "$(play 0)\ntap btn_hammer\nadvance 0.5\ntap btn_3_2\nadvance 1.25\n$(shot hammer_strike)" ;;
    swap) scene swap "$(mid_game)" "" "$(play 0)\ntap btn_swap\nadvance 0.5\ntap btn_2_2\nadvance 0.4\n$(shot swap)" ;;
    hint) scene hint "$(blocked)" "" "$(play 0)\ntap btn_hammer\nadvance 0.5\n$(shot hint)" ;;
    daily_gift) scene daily_gift "$(mid_game)" "" "$(play 0)\ntap btn_dailyGift\nadvance 0.75\n$(shot daily_gift)" ;;
    daily_gift_claimed) scene daily_gift_claimed "$(mid_game | sed 's/"day":4/"day":5/')" "" \
      "$(play 0)\ntap btn_dailyGift\nadvance 0.75\n$(shot daily_gift_claimed)" ;;
    daily_gift_won) scene daily_gift_won "$(mid_game)" "" \
      "$(play 0)\ntap btn_dailyGift\nadvance 0.75\ntap btn_DG\nadvance 1.2\n$(shot daily_gift_won)" ;;
    gift_steps) scene gift_steps "$(mid_game)" "" \
      "$(play 0)\ntap btn_dailyGift\nadvance 0.75\ntap btn_DG\n$(steps gift reveal 1.30)" ;;
    undo_steps) scene undo_steps "$(mid_game)" "" \
      "$(play 0)\ntap btn_lane5\nadvance 1\ntap btn_undo\n$(steps undo back 1.10)" ;;
    settings) scene settings "$(mid_game)" "" "$(play 0)\ntap btn_menu\nadvance 0.3\n$(shot settings)" ;;
    panel_steps) scene panel_steps "$(mid_game)" "" \
      "$(play 0)\ntap btn_menu\n$(steps panel open 0.25)\ntap btn_settings_back\n$(steps panel close 0.20)" ;;
    restart_dialog) scene restart_dialog "$(mid_game)" "" \
      "$(play 0)\ntap btn_menu\ntap btn_restart1\nadvance 0.3\n$(shot restart_dialog)" ;;
    device) scene device "$(mid_game)" "" \
      "$(play 0)\ntap btn_menu\ntap btn_device\ntap btn_export\nadvance 0.3\n$(shot device)" ;;
    quit) scene quit "$(mid_game)" "" "$(play 0)\nback\nadvance 0.3\n$(shot quit)" ;;
    play_ad) scene play_ad "$(mid_game)" "--ads none" "$(play 0)\ntap btn_playAd\nadvance 0.3\n$(shot play_ad)" ;;
    test_advert) scene test_advert "$(mid_game)" "--ads test" \
      "$(play 0)\nadvance 2\ntap btn_playAd\nadvance 2.2\n$(shot test_advert)" ;;
    leaderboard)
      # Other players on this computer, the player among them.
      LEADERBOARD='{"signedIn":true,"leaderboards":{"leaderboard-placeholder":[{"player":"Mira","score":152340},{"player":"jonas","score":97215},{"player":"Ana Sofia","score":61375},{"player":"kit","score":20480},{"player":"Oskar","score":9216}]}}' \
        scene leaderboard "$(mid_game)" "--services local" \
        "$(play 0)\ntap btn_ranking\nadvance 0.5\n$(shot leaderboard)" ;;
    *) echo "screenshots: no scene $1" >&2; exit 2 ;;
  esac
}

all=(splash loading loading_steps start tutorial tutorial_merge game merge combo combo_gems popup popup_loading
  reward notice_new notice_removed game_over game_over_final hammer hammer_strike swap hint
  daily_gift daily_gift_won daily_gift_claimed gift_steps undo_steps settings panel_steps restart_dialog device quit play_ad test_advert leaderboard)
[ $# -gt 0 ] || set -- "${all[@]}"
for s in "$@"; do run "$s"; done
