#!/usr/bin/env bash
# The thread sanitizer over the test executables whose code crosses threads:
# the engine's (audio mixing and loopback capture, the song render job, the
# main-thread queue, background and sliced jobs) and the plugins' (the ad
# network workers). The game's tests run on the frame thread through the same
# engine parts, so they stay with the address sanitizer build, which keeps this
# stage to a few minutes on a small machine.
# Usage: scripts/ci-tsan.sh   (CHROMA_JOBS sets the build's parallelism)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${CHROMA_JOBS:-$(nproc)}"
targets=(engine_tests plugins_tests)
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target "${targets[@]}"
# Uninstrumented system libraries (the sound library's mixer thread) can look
# racy to the sanitizer; the suppressions file names each one and why.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
status=0
for t in "${targets[@]}"; do
  echo "== $t under the thread sanitizer"
  build/tsan/tests/"$t" --gtest_brief=1 || status=1
done
exit $status
