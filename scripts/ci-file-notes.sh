#!/usr/bin/env bash
# Two house habits, checked: a source file of any size opens with a design
# note (a comment before the first line of code), and a file over 400 lines
# either gets split or says in that note, on a line starting "One piece:",
# why it stays one file. Short files (under 40 lines) may skip the note.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=400
status=0
while IFS= read -r f; do
  lines=$(wc -l < "$f")
  [ "$lines" -lt 40 ] && continue
  first=$(grep -m1 -v '^[[:space:]]*$' "$f" || true)
  case "$first" in
    //*|/\**) ;;
    *) echo "ci-file-notes: $f ($lines lines) opens without a design note"; status=1 ;;
  esac
  if [ "$lines" -gt "$limit" ] && ! head -n 60 "$f" | grep -q 'One piece:'; then
    echo "ci-file-notes: $f has $lines lines: split it, or say why it is one piece (\"One piece:\" in its opening note)"
    status=1
  fi
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
                      'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
[ $status -eq 0 ] && echo "ci-file-notes: every source file has its note and size"
exit $status
