#!/usr/bin/env bash
# Installs what the browser build needs, only what is missing: Debian's
# emscripten (and Node.js for its optimizer and the service worker's file
# list), rsvg-convert for the home-screen icons, and brotli and gzip for the
# compressed copies of the page's files. With --test also Debian's
# chromium and fonts for the browser tests, and the npm packages of
# web/test (playwright-core) into web/test/node_modules from its lock file.
# As root it runs apt-get; otherwise it prints the command to run and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

with_tests=false
[ "${1:-}" = "--test" ] && with_tests=true

packages=(emscripten librsvg2-bin brotli gzip)
$with_tests && packages+=(chromium fonts-dejavu-core)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Any Node.js will do (the machine's own may not come from Debian); npm ships with most.
command -v node >/dev/null || missing+=(nodejs)
$with_tests && ! command -v npm >/dev/null && missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if $with_tests; then
  lock=web/test/package-lock.json
  stamp=web/test/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ "$lock" -nt "$stamp" ]; then
    echo "Installing the npm packages of web/test" >&2
    npm ci --prefix web/test --no-audit --no-fund
  fi
fi
