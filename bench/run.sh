#!/usr/bin/env bash
# run.sh BUILD_DIR: every measurement of `make bench` in one run, printed as
# one table. The frame programs run on SDL's dummy video driver (the software
# renderer) and in a real X server (Xvfb, OpenGL on Mesa's software driver);
# the ratios compare figures of this run only.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

frames=3000
autoplay_turns=20000
disk_turns=2000
idle_after=12
idle_seconds=10
window_from=14
window_to=24
font=$(fc-match -f '%{file}' sans-serif:bold)
here=$(cd "$(dirname "$0")" && pwd)
assets="$here/../assets"

# A field of a one-line JSON object: json_field FILE KEY.
json_field() { sed -n "s/.*\"$2\":\([-0-9.eE+]*\).*/\1/p" "$1" | head -n 1; }
# The middle of three numbers.
median3() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }

echo "== Google Benchmark: the core" >&2
"$build/bench/bench_core" --benchmark_format=json --benchmark_min_time=0.3 \
  >"$work/core.json" 2>"$work/core.err"
# Each run's "name", then its "real_time" and "time_unit": wall time in
# microseconds (a save waits for the disk).
core_us() {
  awk -v name="$1" '
    /"name":/ { split($0, q, "\""); at = q[4] == name }
    at && /"real_time":/ { gsub(/[ ,]/, "", $2); t = $2 }
    at && /"time_unit":/ {
      split($0, q, "\""); f = q[4] == "ns" ? 0.001 : (q[4] == "ms" ? 1000 : 1)
      printf "%.2f", t * f; exit }' "$work/core.json"
}

echo "== a turn's saving on disk at 10, 1,000 and 10,000 turns into one game" >&2
# In the build folder: on the disk the game would use, where /tmp may be memory.
"$build/bench/bench_save" "$build/bench-save" >"$work/save.json"
save_field() { sed -n "s/.*\"at_$1\":{[^}]*\"$2\":\([-0-9.eE+]*\).*/\1/p" "$work/save.json"; }

echo "== headless autoplay on disk, its log leading back, $disk_turns turns, between two floors" >&2
# The floor just before and just after: the disk is shared with whatever else runs.
"$build/bench/bench_save" --floor "$disk_turns" "$build/bench-floor" >"$work/floor1.json"
"$build/blockrise" --headless --game-draws --autoplay "$disk_turns" --seed 1 --date 2027-03-05 \
  --data-dir "$build/bench-autoplay" >"$work/disk.json" 2>/dev/null || true
rm -rf "$build/bench-autoplay"
"$build/bench/bench_save" --floor "$disk_turns" "$build/bench-floor" >"$work/floor2.json"
floor_tps=$(calc "%.0f" "($(json_field "$work/floor1.json" per_second) + $(json_field "$work/floor2.json" per_second)) / 2")
disk_tps=$(calc "%.0f" "$(json_field "$work/disk.json" turns) / $(json_field "$work/disk.json" wall_seconds)")

echo "== the page's store in headless Chromium, 10,000 turns into one game" >&2
page_field() { sed -n "s/.*\"at_$1\":{[^}]*\"$2\":\([-0-9.eE+]*\).*/\1/p" "$work/page.json"; }
if [ -f "$here/../web/dist/blockrise.wasm" ] && [ -d "$here/../web/test/node_modules/playwright-core" ] &&
  command -v chromium >/dev/null; then
  node "$here/page_store.mjs" >"$work/page.json" 2>"$work/page.err" || echo '{}' >"$work/page.json"
else
  echo "   (no web/dist, web/test's packages or chromium: make web-test first)" >&2
  echo '{}' >"$work/page.json"
fi

echo "== headless autoplay, $autoplay_turns turns" >&2
# Its exit code tells of broken invariants; the table shows them.
"$build/blockrise" --headless --autoplay "$autoplay_turns" --seed 1 --date 2027-03-05 \
  >"$work/autoplay.json" 2>/dev/null || true
turns=$(json_field "$work/autoplay.json" turns)
wall=$(json_field "$work/autoplay.json" wall_seconds)
virtual=$(json_field "$work/autoplay.json" virtual_seconds)
broken=$(sed -n 's/.*"broken":\([0-9]*\).*/\1/p' "$work/autoplay.json")

echo "== frames: bare program and game screen, 3 runs each" >&2
for run in 1 2 3; do
  (BENCH_EXEC_S=$EPOCHREALTIME exec "$build/bench/bench_bare" "$font" "$assets" "$frames") \
    >"$work/bare$run.json" 2>/dev/null
  (BENCH_EXEC_S=$EPOCHREALTIME exec "$build/bench/bench_game" "$frames") \
    >"$work/game$run.json" 2>/dev/null
done
figure() { median3 "$(json_field "$work/${1}1.json" "$2")" "$(json_field "$work/${1}2.json" "$2")" \
  "$(json_field "$work/${1}3.json" "$2")"; }
bare_cpu=$(figure bare cpu_per_frame_ms)
game_cpu=$(figure game cpu_per_frame_ms)
bare_rss=$(figure bare peak_rss_kb)
game_rss=$(figure game peak_rss_kb)
bare_first=$(figure bare first_frame_ms)
game_first=$(figure game first_frame_ms)
game_party=$(figure game cpu_per_celebration_frame_ms)
party_frames=$(json_field "$work/game1.json" celebration_frames)

echo "== exec to first frame of the real program (sound and all), 3 runs" >&2
# The window prints the wall-clock time of its first present; it is stopped then.
first_frame_of_program() {
  local out="$work/first.out" start pid
  : >"$out"
  start=$EPOCHREALTIME
  "$build/blockrise" --frame-stats --data-dir "$work/first" >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 1000); do
    grep -q first_frame_at "$out" && break
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v start="$start" -F'[:}]' '/first_frame_at/ { printf "%.1f", ($2 - start) * 1000 }' "$out"
}
program_first=$(median3 "$(first_frame_of_program)" "$(first_frame_of_program)" \
  "$(first_frame_of_program)")

echo "== the window in a real X server (OpenGL there is Mesa's llvmpipe: both draw in software)," \
  "autoplay and the bare program at 60 fps, 2 runs each" >&2
# Seconds $window_from to $window_to after the start: the launch screens are over by then.
window() {
  SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 720x1280x24" \
    bash "$here/window_fps.sh" "$window_from" "$window_to" "$@"
}
game_window=()
bare_window=()
if command -v xvfb-run >/dev/null; then
  for run in 1 2; do
    game_window+=("$(window "$build/blockrise" --autoplay --frame-stats --seed 2)")
    bare_window+=("$(window "$build/bench/bench_bare" "$font" "$assets" --window $((window_to + 5)))")
  done
fi
# Column K of both runs as "A, B": window_figure game|bare K.
window_figure() {
  local -n runs="${1}_window"
  [ ${#runs[@]} -gt 0 ] || { echo n/a; return; }
  printf '%s\n' "${runs[@]}" | awk -v k="$2" '{ printf "%s%s", (NR > 1 ? ", " : ""), $k }'
}
# The CPU a frame costs there, in ms, for each run: window_frame_ms game|bare.
window_frame_ms() {
  local -n runs="${1}_window"
  [ ${#runs[@]} -gt 0 ] || { echo n/a; return; }
  printf '%s\n' "${runs[@]}" | awk '{ printf "%s%.1f", (NR > 1 ? ", " : ""), $3 * 10 / $1 }'
}
window_ratio() {
  [ ${#game_window[@]} -gt 0 ] || { echo n/a; return; }
  paste -d ' ' <(printf '%s\n' "${game_window[@]}") <(printf '%s\n' "${bare_window[@]}") |
    awk -v k="$1" '{ printf "%s%.2f", (NR > 1 ? ", " : ""), $k / $(k + 4) }'
}
game_moving_min=$(printf '%s\n' "${game_window[@]:-n/a}" | awk '{ print $2 }' | sort -g | head -n 1)

echo "== idle game screen for ${idle_seconds}s, in a real X server and on the dummy driver" >&2
# A game under way (a few turns of autoplay leave its save), opened in the window.
"$build/blockrise" --headless --autoplay 30 --seed 2 --data-dir "$work/idle" >/dev/null 2>&1 || true
# SDL's dummy driver cannot wait for events: SDL_WaitEventTimeout wakes every
# millisecond there. A real display server shows what a player's machine does.
idle_x11=n/a
if command -v xvfb-run >/dev/null; then
  idle_x11=$(SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 720x1280x24" \
    bash "$here/idle_cpu.sh" "$build/blockrise" "$work/idle" "$idle_after" "$idle_seconds")
fi
idle_dummy=$(bash "$here/idle_cpu.sh" "$build/blockrise" "$work/idle" "$idle_after" "$idle_seconds")

echo "== the page in headless Chromium, the game's autoplay and a bare canvas page, at 1x and 4x CPU" >&2
page_seconds=10
page=()
if [ -f "$here/../web/dist/index.html" ] && [ -d "$here/../web/test/node_modules/playwright-core" ] &&
  { [ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null; }; then
  node "$here/page_frames.mjs" "$page_seconds" >"$work/page.json" 2>"$work/page.err" || true
fi
# A figure of the page's run: page_figure game|bare RATE KEY.
page_figure() {
  local v
  v=$(grep "\"page\":\"$1\",\"throttling\":$2," "$work/page.json" 2>/dev/null |
    sed -n "s/.*\"$3\":\([-0-9.]*\).*/\1/p")
  echo "${v:-n/a}"
}
# A figure of the page's heap over 600 drawn frames: page_heap game|bare KEY.
page_heap() {
  local v
  v=$(grep "\"page\":\"$1\",\"heap_frames\"" "$work/page.json" 2>/dev/null |
    sed -n "s/.*\"$2\":\([-0-9.]*\).*/\1/p")
  echo "${v:-n/a}"
}

echo "== the leaderboard server under load on loopback, at most 20000 submissions or 5 s" >&2
if [ -x "$build/bench/bench_server" ]; then
  "$build/bench/bench_server" >"$work/server.json" 2>"$work/server.err" || true
  server_figure() { json_field "$work/server.json" "$1"; }
else
  server_figure() { echo n/a; }
fi

verdict() { awk "BEGIN { print ($1) ? \"met\" : \"MISSED\" }"; }
frame_ratio=$(calc "%.2f" "$game_cpu / $bare_cpu")
party_ratio=$(calc "%.2f" "$game_party / $game_cpu")
rss_ratio=$(calc "%.2f" "$game_rss / $bare_rss")
tps=$(calc "%.0f" "$turns / $wall")

row() { printf '| %-40s | %18s | %14s | %-26s |\n' "$@"; }
echo
row "measure" "game" "bare program" "target: result"
row "----------------------------------------" "------------------" "--------------" \
  "--------------------------"
row "checkAdjacents, full board (find_merge)" "$(core_us BM_find_merge_full_board) us" "" \
  "35 cells"
row "checkAdjacents, full board (game pass)" "$(core_us BM_checkAdjacents_full_board) us" "" \
  "35 cells, effects included"
row "one turn in virtual time (autoplay)" "$(core_us BM_turn_in_virtual_time) us" "" \
  "$(calc "%.2f" "$virtual / $turns") virtual s a turn"
row "replay of a 10,000-turn game" "$(calc "%.0f" "$(core_us BM_replay_10000_turns) / 1000") ms" "" \
  "< 1000 ms: $(verdict "$(core_us BM_replay_10000_turns) < 1000000")"
row "save (to disk, flushed)" "$(core_us BM_save) us" "" ""
for at in 10 1000 10000; do
  row "a turn's saving on disk, turn $at" "$(save_field "$at" us) us, $(save_field "$at" bytes) B" \
    "$(save_field "$at" bare_us) us" "floor: 1 KB atomic replace"
done
save_ratio=$(json_field "$work/save.json" ratio_us)
floor_ratio=$(json_field "$work/save.json" ratio_to_floor)
bytes_ratio=$(json_field "$work/save.json" ratio_bytes)
row "  turn 10,000 / turn 10, time" "$(calc "%.2f" "$save_ratio")x" "$(calc "%.2f" "$floor_ratio")x" \
  "<= 1.2x: $(verdict "$floor_ratio <= 1.2") (to its floor)"
row "  turn 10,000 / turn 10, bytes" "$(calc "%.2f" "$bytes_ratio")x" "" \
  "flat: $(verdict "$bytes_ratio <= 1.1")"
for at in 10 1000 10000; do
  row "the page's store, turn $at" "$(page_field "$at" landed_ms) ms landed" \
    "$(page_field "$at" main_ms) ms" "main thread: the calls alone"
done
page_ratio=$(json_field "$work/page.json" ratio_landed)
if [ -n "$page_ratio" ]; then
  row "  turn 10,000 / turn 10, landed" "$(calc "%.2f" "$page_ratio")x" "" \
    "<= 1.2x: $(verdict "$page_ratio <= 1.2")"
else
  row "  turn 10,000 / turn 10, landed" "n/a" "" "not run"
fi
row "headless autoplay on disk" "$disk_tps turns/s" "$floor_tps /s" \
  ">= half the floor: $(verdict "$disk_tps * 2 >= $floor_tps")"
row "load (from disk, checked)" "$(core_us BM_load) us" "" ""
row "headless autoplay" "$tps turns/s" "" \
  ">= 2000: $(verdict "$tps >= 2000")"
row "  invariants broken in $turns turns" "$broken" "" "0: $(verdict "$broken == 0")"
row "CPU per busy frame, 540 x 960" "$game_cpu ms" "$bare_cpu ms" \
  "<= 1.5x: ${frame_ratio}x $(verdict "$frame_ratio <= 1.5")"
row "  a celebration's frame ($party_frames of $frames)" "$game_party ms" "" \
  "<= 2x busy: ${party_ratio}x $(verdict "$party_ratio <= 2")"
row "peak memory" "$(calc "%.1f" "$game_rss / 1024") MiB" "$(calc "%.1f" "$bare_rss / 1024") MiB" \
  "<= 1.3x: ${rss_ratio}x $(verdict "$rss_ratio <= 1.3")"
row "exec to first frame (frame programs)" "$game_first ms" "$bare_first ms" "no sound made"
row "  the game itself" "$program_first ms" "" \
  "<= 60 ms: $(verdict "\"$program_first\" != \"\" && $program_first <= 60")"
row "window (Xvfb, software): frames a second" "$(window_figure game 1)" "$(window_figure bare 1)" \
  "game's autoplay idles at times"
row "  while something moves" "$(window_figure game 2)" "$(window_figure bare 2)" \
  ">= 59: $(verdict "\"$game_moving_min\" != \"n/a\" && $game_moving_min >= 59")"
row "  CPU, % of one core (all threads)" "$(window_figure game 3)" "$(window_figure bare 3)" \
  "<= 1.3x: $(window_ratio 3)x"
row "  peak memory, MiB" "$(window_figure game 4)" "$(window_figure bare 4)" \
  "<= 1.3x: $(window_ratio 4)x"
row "  CPU a frame drawn, ms" "$(window_frame_ms game)" "$(window_frame_ms bare)" ""
row "idle CPU, ${idle_seconds} s at rest (Xvfb)" "$idle_x11 %" "" \
  "< 1 %: $(verdict "\"$idle_x11\" != \"n/a\" && $idle_x11 < 1")"
row "  the same on the dummy driver" "$idle_dummy %" "" "SDL polls there every 1 ms"
for rate in 1 4; do
  row "page at ${rate}x CPU: frames a second" "$(page_figure game $rate fps)" \
    "$(page_figure bare $rate fps)" "game's autoplay idles at times"
  row "  main-thread ms a drawn frame" "$(page_figure game $rate main_thread_ms_per_frame)" \
    "$(page_figure bare $rate main_thread_ms_per_frame)" \
    "$([ "$rate" = 4 ] && echo "<= 4 ms: $(verdict "\"$(page_figure game 4 main_thread_ms_per_frame)\" != \"n/a\" && $(page_figure game 4 main_thread_ms_per_frame) <= 4")")"
  row "  of it the page's own" "$(page_figure game $rate own_ms_per_frame)" \
    "$(page_figure bare $rate own_ms_per_frame)" ""
done
row "page: JS heap allocated a drawn frame" "$(page_heap game allocated_bytes_per_frame) B" \
  "$(page_heap bare allocated_bytes_per_frame) B" "600 frames, sampled, GC'd objects too"
row "  kept after 600 frames and a GC" "$(page_heap game retained_kb) KB" \
  "$(page_heap bare retained_kb) KB" "caches filling"
server_ratio=n/a
server_verdict=""
if [[ "$(server_figure zadd_per_second)" =~ ^[1-9] && "$(server_figure accepted_per_second)" =~ ^[0-9] ]]; then
  server_ratio=$(calc "%.2f" "$(server_figure accepted_per_second) / $(server_figure zadd_per_second)")
  server_verdict=$(verdict "$server_ratio >= 0.8")
fi
row "leaderboard server: accepted submissions" "$(server_figure accepted_per_second) /s" \
  "$(server_figure zadd_per_second) ZADD/s" \
  ">= 0.8x ZADD: ${server_ratio}x $server_verdict, $(server_figure clients) clients, fsync always"
row "  latency p50 / p90 / p99" \
  "$(server_figure p50_ms) / $(server_figure p90_ms) / $(server_figure p99_ms) ms" "" \
  "max $(server_figure max_ms) ms"
