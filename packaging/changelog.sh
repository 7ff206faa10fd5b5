#!/usr/bin/env bash
# Writes the Debian changelog of a native package from NEWS on stdout:
#   changelog.sh NEWS VERSION "NAME <EMAIL>"
# NEWS holds entries "VERSION (YYYY-MM-DD)", each followed by items "- text"
# whose further lines are indented by two spaces. The newest entry comes first
# and must be VERSION, so the package never ships a stale changelog.
set -euo pipefail

usage='usage: changelog.sh NEWS VERSION "NAME <EMAIL>"'
news=${1:?$usage}
version=${2:?$usage}
maintainer=${3:?$usage}
entry='^([0-9][^ ]*) \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$'

first=$(grep -E -m1 "$entry" "$news" || true)
[[ $first =~ $entry ]] || { echo "$news: no entry \"VERSION (YYYY-MM-DD)\"" >&2; exit 1; }
if [ "${BASH_REMATCH[1]}" != "$version" ]; then
  echo "$news: the newest entry is ${BASH_REMATCH[1]}, the version is $version" >&2
  exit 1
fi

# Closes the entry in progress with its sign-off line.
sign() { printf '\n -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$1")"; }
day=""
while IFS= read -r line; do
  if [[ $line =~ $entry ]]; then
    [ -z "$day" ] || { sign "$day"; echo; }
    day=${BASH_REMATCH[2]}
    printf 'blockrise (%s) unstable; urgency=medium\n\n' "${BASH_REMATCH[1]}"
  elif [ -n "$day" ] && [[ $line == "- "* ]]; then
    printf '  * %s\n' "${line#- }"
  elif [ -n "$day" ] && [[ $line == "  "* ]]; then
    printf '    %s\n' "${line#  }"
  fi
done <"$news"
sign "$day"
