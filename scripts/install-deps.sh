#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked, by profile:
#   scripts/install-deps.sh              build and play the game (`make run`)
#   scripts/install-deps.sh package      also make its Debian package (`make package`)
#   scripts/install-deps.sh server       also build and run the leaderboard server (`make serve`)
#   scripts/install-deps.sh test         everything: the tests, lint, fuzz, benchmarks (`make test`)
# scripts/apt-install.sh installs them.
set -euo pipefail

build=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpixman-1-dev
  nlohmann-json3-dev fonts-dejavu-core fontconfig libfontconfig-dev libcpp-httplib-dev
  librsvg2-bin help2man
)
package=(dpkg-dev file)
server=(
  libboost-dev libutf8proc-dev brotli libhiredis-dev libsodium-dev redis-server
  haproxy redis-sentinel openssl
)
test=(
  "${package[@]}" "${server[@]}"
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-tidy
  xvfb xauth imagemagick libgl1-mesa-dri
  desktop-file-utils appstream man-db lintian
)

packages=("${build[@]}")
for profile in "$@"; do
  case "$profile" in
    package) packages+=("${package[@]}") ;;
    server) packages+=("${server[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *) echo "install-deps.sh: no profile '$profile' (package, server or test)" >&2; exit 2 ;;
  esac
done

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
