#!/usr/bin/env bash
# idle_cpu.sh PROGRAM DATA_DIR AFTER SECONDS: opens the game's window on the
# save in DATA_DIR, leaves it alone for AFTER seconds, then prints the share
# of one core (in %) that it used over the next SECONDS.
set -euo pipefail
program=${1:?usage: idle_cpu.sh PROGRAM DATA_DIR AFTER SECONDS}
data=${2:?}
after=${3:?}
seconds=${4:?}

"$program" --data-dir "$data" --seed 3 >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep "$after"
before=$(ticks)
sleep "$seconds"
now=$(ticks)
awk -v t=$((now - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
  'BEGIN { printf "%.2f\n", t * 100 / hz / s }'
