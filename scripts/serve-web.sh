#!/usr/bin/env bash
# Serves the web build's page folder (and nothing else) on 127.0.0.1 for a
# local try: ./scripts/serve-web.sh [port] [folder]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${1:-8080}"
site="${2:-$here/build/web/site}"
if [ ! -f "$site/index.html" ]; then
  echo "No page in $site: build it first (cmake --preset web && cmake --build --preset web)" >&2
  exit 1
fi
echo "Chroma Roll: http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
