#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and any extra
# packages named as arguments (scripts/fuzz adds its compiler). Safe to run
# again: it only touches apt when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git mold
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev liblzma-dev
  libimgui-dev libcpp-httplib-dev fonts-dejavu-core
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libvorbis-dev
  libsystemd-dev dbus-daemon dbus-bin
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xz-utils ca-certificates
  xvfb xauth
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
