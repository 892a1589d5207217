#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it
# (the style is .clang-format at the top of the tree). Runs in a second or two.
# Mend with: clang-format -i $(git ls-files '*.cpp' '*.h')
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "ci-format: clang-format is not installed" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/ci-format.$$; then
  grep -o '^[^:]*' /tmp/ci-format.$$ | sort -u | sed 's/^/ci-format: not formatted: /' >&2
  rm -f /tmp/ci-format.$$
  exit 1
fi
rm -f /tmp/ci-format.$$
echo "ci-format: ${#files[@]} files formatted"
