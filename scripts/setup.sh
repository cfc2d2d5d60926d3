#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need. Idempotent: when every
# package is present it prints nothing and changes nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libjpeg62-turbo-dev libpng-dev zlib1g-dev libicu-dev iso-codes
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth curl nginx
  fonts-comfortaa fonts-font-awesome fonts-wqy-microhei fonts-dejavu-core
  mate-backgrounds
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
