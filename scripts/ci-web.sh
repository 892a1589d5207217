#!/usr/bin/env bash
# CI for the browser build: installs Emscripten, Chromium and Node from Debian
# (what is missing only), builds the web preset, and plays the page in
# headless Chromium (tests/web). Run from anywhere; uses sudo when not root.
#
#   scripts/ci-web.sh            build and test
#   CHROMA_WEB_JOBS=2 scripts/ci-web.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(emscripten chromium python3 cmake ninja-build fonts-dejavu-core
          libglm-dev libfmt-dev nlohmann-json3-dev libstb-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm: any installed Node 18 or newer will do; else Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then missing+=(nodejs npm); fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "ci-web: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

jobs="${CHROMA_WEB_JOBS:-$(nproc)}"
start=$(date +%s)
cmake --preset web
cmake --build --preset web -j"$jobs"
echo "ci-web: built in $(( $(date +%s) - start )) s"

cd tests/web
npm ci --no-audit --no-fund
node --test
echo "ci-web: done in $(( $(date +%s) - start )) s"
