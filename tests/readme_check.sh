#!/usr/bin/env bash
# Holds the README's command blocks (```sh) against a release build: every
# make target exists, every script and file named is there, the package's
# name is this version's, the source build's settings configure, and the
# game's own commands run as written, from BUILD_DIR and a scratch data
# folder. What waits for a person (the window, a server, sudo, the build and
# install into ~/.local) is checked, not run.
#   tests/readme_check.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: readme_check.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(cat VERSION)
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# One command a line: continuations joined, comments dropped.
awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside' README.md |
  sed 's/[[:space:]]*#.*$//' | awk '/\\$/ { sub(/\\$/, ""); line = line $0; next }
    { line = line $0; if (line ~ /[^[:space:]]/) print line; line = "" }' >"$work/commands"
[ -s "$work/commands" ] || { echo "FAIL: README.md has no sh blocks" >&2; exit 1; }

ran=0
while IFS= read -r command; do
  read -r -a words <<<"$command"
  case "${words[0]}" in
    make)
      for target in "${words[@]:1}"; do
        [[ $target == *=* ]] && continue
        make -n "$target" >/dev/null 2>&1 || fail "no make target '$target': $command"
      done
      ;;
    bash | node) [ -f "${words[1]}" ] || fail "no file ${words[1]}: $command" ;;
    sudo)
      deb=$(grep -o './build/release/[^ ]*\.deb' <<<"$command")
      [ "$(basename "$deb")" = "blockrise_${version}_$(dpkg --print-architecture).deb" ] ||
        fail "the package of $version is not $deb"
      ;;
    python3)
      grep -q -- '-d web/dist ' <<<"$command" && grep -q 'CMAKE_CURRENT_SOURCE_DIR}/dist"' web/CMakeLists.txt ||
        fail "the folder served is not the one make web builds: $command"
      ;;
    cmake)
      if [ "${words[1]}" = -S ]; then
        # The settings must configure; the build and install are the ordinary cmake steps.
        eval "cmake ${command#cmake } -B $work/local" >"$work/configure.log" 2>&1 ||
          { cat "$work/configure.log" >&2; fail "does not configure: $command"; }
      fi
      ;;
    build/release/blockrise | printf)
      script=${command//build\/release\/blockrise/$build\/blockrise}
      script=${script//\/tmp\/blockrise/$work\/data}
      ran=$((ran + 1))
      if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash -o pipefail -c "$script" \
        >"$work/out" 2>"$work/err"; then
        cat "$work/err" >&2
        fail "does not run: $command"
      elif grep -q '"ok":false' "$work/out"; then
        fail "an answer is not ok: $command"
      fi
      ;;
    *) fail "the README check knows no command '${words[0]}': $command" ;;
  esac
done <"$work/commands"
[ "$ran" -gt 0 ] || fail "no command of the game ran"
[ "$failed" -eq 0 ] && echo "ok: the README's commands hold ($ran run)"
exit "$failed"
