#!/usr/bin/env bash
# Packs a build as its Debian package, checks the package's fields and
# contents, runs lintian on it, unpacks it into a temporary root, runs the
# validators on its desktop entry and metadata, reads its program for the
# hardening flags, holds its man page against --help, and plays the unpacked game headless from
# another folder: every picture must load from the package. The same program
# copied alone must miss its pictures where it stands, so nothing is read
# from the source or build tree.
#   tests/package_check.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: package_check.sh BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
app_id=example.blockrise.Blockrise
icon_sizes=(16 24 32 48 64 128 256 512)

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is missing (Debian's dpkg), so no Debian package can be made or unpacked" >&2
  exit 77
fi
need() {
  command -v "$1" >/dev/null && return
  echo "FAIL: $1 is missing: install Debian's $2 (scripts/install-deps.sh does)" >&2
  exit 1
}
need dpkg-shlibdeps dpkg-dev
need file file
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need readelf binutils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/pack") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$work"/pack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

# The fields: the version is the program's own, the libraries' packages are found.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = blockrise ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$("$build/blockrise" --version)" ] ||
  fail "package version $(field Version) is not the program's $("$build/blockrise" --version)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no maintainer or description"
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-dejavu-core; do
  [[ ", $(field Depends)," == *", $dep "* || ", $(field Depends)," == *", $dep,"* ]] ||
    fail "Depends lacks $dep: $(field Depends)"
done

# The contents: everything under /usr, the program with every picture and the desktop files.
dpkg-deb -c "$deb" | awk '{ print $NF }' >"$work/contents"
outside=$(grep -v '^\./usr/\|^\./$' "$work/contents" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
expected=(usr/games/blockrise usr/share/applications/blockrise.desktop
  "usr/share/metainfo/$app_id.metainfo.xml" usr/share/icons/hicolor/scalable/apps/blockrise.svg
  usr/share/man/man6/blockrise.6.gz usr/share/doc/blockrise/copyright
  usr/share/doc/blockrise/changelog.gz)
for size in "${icon_sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/blockrise.png"); done
for picture in "$source_dir"/assets/*.svg; do
  expected+=("usr/share/blockrise/assets/$(basename "$picture")")
done
for path in "${expected[@]}"; do
  grep -qxF "./$path" "$work/contents" || fail "the package lacks /$path"
done
[ "$(field Section)" = games ] || fail "section is '$(field Section)', not games"

# What a Debian packager would be told: nothing, not even at the pedantic level.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning,info,pedantic --display-info --pedantic "$deb" >"$work/lintian" 2>&1 ||
    { cat "$work/lintian" >&2; fail "lintian found faults"; }
  if grep -E '^[EWIPX]: ' "$work/lintian" >&2; then fail "lintian found faults"; fi
else
  echo "lintian is missing (Debian's lintian; scripts/install-deps.sh test installs it): not run"
fi

root="$work/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"

desktop-file-validate "$share/applications/blockrise.desktop" ||
  fail "desktop-file-validate refused the launcher entry"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work/appstream" 2>&1 ||
  { cat "$work/appstream" >&2; fail "appstreamcli refused the metadata"; }
grep -q "<release version=\"$(field Version)\"" "$share/metainfo/$app_id.metainfo.xml" ||
  fail "the metadata names no release $(field Version)"

# Each PNG icon is a PNG of the size its folder says.
for size in "${icon_sizes[@]}"; do
  png="$share/icons/hicolor/${size}x$size/apps/blockrise.png"
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is no PNG"
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  [ $(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4)) -eq "$size" ] &&
    [ $(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4)) -eq "$size" ] || fail "$png is not $size px"
done

program="$root/usr/games/blockrise"
bash "$source_dir/tests/hardening_check.sh" "$program" || fail "the packaged program is not hardened"
[ "$(gzip -dc "$share/doc/blockrise/changelog.gz" | head -1)" = \
  "blockrise ($(field Version)) unstable; urgency=medium" ] || fail "the changelog's first entry is not $(field Version)"

# The man page formats without warnings, and its options are those of --help:
# each option of --help with its words, and no option that --help lacks.
man_page="$share/man/man6/blockrise.6.gz"
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the man page has faults: $warnings"
fi
gzip -dc "$man_page" | sed 's/\\-/-/g; s/\\f[BIRP]//g; s|\\[,/]||g' >"$work/man.txt"
flat() { tr -s ' \n' ' '; }
man_text=$(flat <"$work/man.txt")
"$program" --help >"$work/help.txt"
# An entry of --help: its option line and the lines indented under it.
awk '/^  -/ { if (entry) print entry; entry = $0; next }
     /^      / && entry { entry = entry " " $0; next }
     { if (entry) print entry; entry = "" }
     END { if (entry) print entry }' "$work/help.txt" >"$work/help_entries"
[ -s "$work/help_entries" ] || fail "--help shows no options"
while IFS= read -r entry; do
  entry=$(flat <<<"$entry" | sed 's/^ //; s/ $//')
  [[ $man_text == *"$entry"* ]] || fail "the man page lacks this of --help: $entry"
done <"$work/help_entries"
for option in $(awk '/^\.TP/ { getline; if ($1 ~ /^-/) print $1 }' "$work/man.txt"); do
  grep -qE -- "^ +$option( |$)" "$work/help.txt" || fail "the man page has $option, which --help lacks"
done

# From another folder, the unpacked program finds its pictures in the package's share folder.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
[ "$("$program" --version --verbose | sed -n 2p)" = "pictures: $share/blockrise/assets" ] ||
  fail "--version --verbose says: $("$program" --version --verbose)"

# play NAME PROGRAM: the first turn of a new game, then a screenshot, as NAME.*.
play() {
  printf 'advance 9.6\ntap Button_start\nadvance 0.5\ntap btn_lane2\nadvance 1\nscreenshot %s\nquit\n' \
    "$work/$1.png" |
    "$2" --headless --data-dir "$work/$1.data" --seed 1 --date 2027-03-05 \
      >"$work/$1.out" 2>"$work/$1.err" || { cat "$work/$1.err" >&2; fail "$1: the program failed"; }
  [ "$(grep -c '^{"ok":true' "$work/$1.out")" -eq 7 ] || { cat "$work/$1.out" >&2; fail "$1: answers not ok"; }
  [ -s "$work/$1.png" ] || fail "$1: no screenshot"
}

play installed "$program"
if grep 'Picture: cannot' "$work/installed.err" >&2; then
  fail "the installed game missed pictures"
fi

mkdir "$work/alone"
cp "$program" "$work/alone/blockrise"
play alone "$work/alone/blockrise"
missed=$(grep -c '^Picture: cannot read ' "$work/alone.err" || true)
[ "$missed" -gt 0 ] || fail "a program without its pictures still found them"
if grep '^Picture: cannot read ' "$work/alone.err" | grep -v "cannot read $work/" >&2; then
  fail "the program looked for its pictures outside its own prefix"
fi
echo "ok: $(basename "$deb") unpacks, validates and draws every picture ($missed missed when alone)"
