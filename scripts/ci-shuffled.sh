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
# as under CTest).
for exe in engine_tests plugins_tests game_tests app_tests fuzz_corpus_tests gl_tests game_gl_tests; do
  path="$build/tests/$exe"
  case "$exe" in
    gl_tests|game_gl_tests) [ -x "$path" ] || continue ;;
  esac
  [ -x "$path" ] || { echo "ci-shuffled: $path is missing" >&2; exit 1; }
  echo "== $exe, shuffled in one process"
  if ! "$path" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1; then
    echo "ci-shuffled: $exe failed in one shuffled process (the seed is printed above)" >&2
    status=1
  fi
done
exit $status
