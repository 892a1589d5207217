#!/usr/bin/env bash
# Runs every test executable of a build once as a single shuffled process.
# CTest gives each test a process of its own; this run catches tests that
# pass alone but depend on what ran before them in the same process.
# Usage: scripts/ci-shuffled.sh [build dir] [seed]   (seed 0: gtest picks one and prints it)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/asan}"
seed="${2:-0}"
status=0
# The picture tests are built only where the device library (GL and the
# window) is, and join when they are there (without a GL context they skip,
# as under CTest). As under CTest too, the leak check is off for them: the GL
# driver keeps allocations of its own to the end of the process.
for exe in engine_tests plugins_tests game_tests app_tests fuzz_corpus_tests gl_tests game_gl_tests; do
  path="$build/tests/$exe"
  env=()
  case "$exe" in
    gl_tests|game_gl_tests)
      [ -x "$path" ] || continue
      env=("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0") ;;
  esac
  [ -x "$path" ] || { echo "ci-shuffled: $path is missing" >&2; exit 1; }
  echo "== $exe, shuffled in one process"
  if ! env "${env[@]}" "$path" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1; then
    echo "ci-shuffled: $exe failed in one shuffled process (the seed is printed above)" >&2
    status=1
  fi
done
exit $status
