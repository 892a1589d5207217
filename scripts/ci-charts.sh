#!/usr/bin/env bash
# Fails when a chart in data/charts/ is not what the level generator makes of
# the songs (run after the build; the path is the build's folder).
set -euo pipefail
build="${1:-build/debug}"
"$build/chroma_charts" --check
