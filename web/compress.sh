#!/usr/bin/env bash
# compress.sh DIST: beside each text file and the game core of DIST, X.br
# (brotli) and X.gz (gzip) for servers that send them to browsers that take
# them; remade when X is newer, dropped when no smaller or when X is gone.
set -euo pipefail
dist=${1:?usage: compress.sh DIST}

find "$dist" -type f \( -name '*.br' -o -name '*.gz' \) | while read -r copy; do
  [ -f "${copy%.*}" ] || rm -f "$copy"
done

find "$dist" -type f \( -name '*.html' -o -name '*.js' -o -name '*.mjs' -o -name '*.css' \
  -o -name '*.json' -o -name '*.webmanifest' -o -name '*.wasm' -o -name '*.svg' \
  -o -name '*.txt' \) | while read -r file; do
  size=$(stat -c %s "$file")
  for kind in br gz; do
    copy=$file.$kind
    [ "$copy" -nt "$file" ] && continue
    if [ "$kind" = br ]; then
      brotli --quality=11 --force --output="$copy" "$file"
    else
      gzip -9 --no-name --stdout "$file" >"$copy"
    fi
    [ "$(stat -c %s "$copy")" -lt "$size" ] || rm -f "$copy"
  done
done
