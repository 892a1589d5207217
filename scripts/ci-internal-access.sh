#!/usr/bin/env bash
# Fails when code outside the engine reaches the world's internal hooks
# (src/engine/core/world_internal.h: activation, build, sequence and contact
# hooks that only engine files may call). Plugins, game, app, tools and
# benchmarks use World's public face and Behaviour's own StartSequence /
# CallLater. Instant.
set -euo pipefail
cd "$(dirname "$0")/.."
if found=$(git grep -l 'engine/core/world_internal\.h' -- src/plugins src/game src/app tools bench fuzz); then
  sed 's/^/ci-internal-access: includes the world'"'"'s internal hooks: /' <<<"$found" >&2
  exit 1
fi
echo "ci-internal-access: only engine files reach WorldInternal"
