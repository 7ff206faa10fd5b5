#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the screenshots, the
# game's own Debian package and the leaderboard server need, only those that are missing. As root it runs
# apt-get; otherwise it prints the command to run and fails.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  nlohmann-json3-dev fonts-dejavu-core fontconfig libfontconfig-dev
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-tidy
  xvfb xauth imagemagick libgl1-mesa-dri
  dpkg-dev file librsvg2-bin desktop-file-utils appstream man-db
  libcpp-httplib-dev libboost-dev libutf8proc-dev brotli libhiredis-dev libsodium-dev redis-server
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
