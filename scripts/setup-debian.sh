#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and playing need.
# Safe to run again; uses sudo when not run as root. `setup-debian.sh web` adds
# the browser build's packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libglm-dev libfmt-dev nlohmann-json3-dev libstb-dev libsqlite3-dev
  libglfw3-dev libgles-dev libegl-dev libopenal-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth mesa-utils libgl1-mesa-dri
  clang-14 libclang-rt-14-dev clang-format
)

# "web": also what the browser build and its test need.
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten chromium python3)
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
else
  echo "All build packages are installed."
fi
