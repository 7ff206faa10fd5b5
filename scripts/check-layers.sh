#!/usr/bin/env bash
# Fails when a file includes a header of a layer it may not depend on.
# Layers (folders under src/, and the leaderboard server in server/) and what
# each may include besides itself:
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [scene]=""
  [platform]=""
  [platform/sdl]="platform scene"
  [data]="platform scene"
  [rules]="data platform scene"
  [screen]="rules data platform scene"
  [board]="screen rules data platform scene"
  [rewards]="board screen rules data platform scene"
  [tools]="board rewards screen rules data platform scene"
  [shell]="board rewards tools screen rules data platform scene"
  [app]="shell board rewards tools screen rules data platform platform/sdl scene"
  [web]="app shell board rewards tools screen rules data platform scene"
  # The server may replay games through the rules, never reach the game's shell.
  [server]="rules data"
  # Its tests and their support may play games with the tests' bot.
  [server/testing]="server rules data tests"
)

layer_of() {
  [[ $1 == server/testing/* || $1 == server/tests/* || $1 == server/load/* ]] && { echo server/testing; return; }
  [[ $1 == server/* ]] && { echo server; return; }
  local dir=${1#src/}
  dir=${dir%/*}
  case $dir in
    platform/sdl*) echo platform/sdl ;;
    app*) echo app ;;
    *) echo "${dir%%/*}" ;;
  esac
}

bad=0
while IFS= read -r file; do
  from=$(layer_of "$file")
  [[ -v allowed[$from] ]] || { echo "$file: in no known layer"; bad=1; continue; }
  while IFS= read -r target; do
    to=$target
    [[ $to == platform/sdl/* ]] && to=platform/sdl || to=${to%%/*}
    [[ $to == "$from" ]] && continue
    [[ " ${allowed[$from]} " == *" $to "* ]] && continue
    echo "$file: includes \"$target\", but $from may not depend on $to"
    bad=1
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find src server \( -name '*.cpp' -o -name '*.h' \) | sort)

if ((bad)); then
  echo "layer check: forbidden includes found" >&2
  exit 1
fi
echo "layer check: every include follows the layers"
