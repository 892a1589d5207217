#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the data readers (the `fuzz` preset, clang)
# and runs each for a fixed time from the committed seed corpus; fails on the
# first crash, sanitizer report or out-of-range value a reader accepted.
#   scripts/ci-fuzz.sh [seconds per target, default 45]
# Findings are written to build/fuzz/findings/<target>/; add a finding to
# fuzz/corpus/<target>/ once it is mended, so the test suite keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-45}"
jobs="${CHROMA_JOBS:-6}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"

status=0
for target in chart song assets; do
  work="build/fuzz/findings/$target"
  corpus="build/fuzz/corpus/$target"
  rm -rf "$work" && mkdir -p "$work" "$corpus"
  echo "== fuzz_$target for ${seconds}s"
  # The committed seeds are read, never written: new inputs go to the build's
  # own corpus folder.
  if ! "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$work/" -print_final_stats=1 \
        "$corpus" "fuzz/corpus/$target" 2>"$work/log.txt"; then
    echo "fuzz_$target found a fault:"
    tail -n 40 "$work/log.txt"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/log.txt" || true
  fi
done
exit "$status"
