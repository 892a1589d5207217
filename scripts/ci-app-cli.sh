#!/usr/bin/env bash
# The app's command line as a player or a script meets it, on the built binary:
# every bad command line exits 2 with the usage and writes nothing; the default
# terminal carries no diagnostic lines; a headless song run ends with its result
# line and exit status; a recorded run replays to the same result, and a
# recording whose game data changed is refused; with --save-dir nothing is
# written under $HOME. Usage: scripts/ci-app-cli.sh [build-dir] (default build/debug).
set -uo pipefail

build="${1:-build/debug}"
app="$(cd "$build" && pwd)/chromaroll"
[ -x "$app" ] || { echo "no $app: build first"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home"
export HOME="$home"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

touch "$work/a-file"
# One bad command line a line, as the shell would split it.
while IFS= read -r line; do
  [ -z "$line" ] && continue
  eval "set -- $line"
  "$app" "$@" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$line' exited $status, not 2"
  grep -q "Usage:" "$work/err" || fail "'$line' printed no usage"
done <<LINES
--size 0x0
--size 540
--at -1
--at 1e30
--run-for 1e30
--frames 99999999999
--seed -1
--save-dir ''
--scene ''
--save-dir --autoplay
--scene 1 --scene 2
--headless --scene 99 --save-dir $work/s
--headless --save-dir $work/a-file
--headless --save-dir $work/a-file/inside
--replay $work/missing.txt
--headless --scene 1 --autoplay --record $work/no/such/folder/run.txt --save-dir $work/s
--screenshot $work/no/such/folder/a.png --save-dir $work/s
--replay $work/a-file
--unknown
LINES
[ -d "$work/--autoplay" ] && fail "--save-dir took the next option as a folder"

# A quiet terminal, a result line and its status.
"$app" --headless --autoplay --scene 1 --save-dir "$work/s" --record "$work/run.txt" >"$work/out" 2>"$work/err"
status=$?
grep -q '^result: won, score [0-9]*, coins [0-9]*, stars 3, failures 0, game time' "$work/out" || fail "no win line: $(cat "$work/out")"
[ "$status" -eq 0 ] || fail "a won run exited $status"
grep -q '^\[info\]' "$work/err" && fail "diagnostic lines on the terminal: $(head -3 "$work/err")"
grep -q 'Pool!!' "$work/s/chromaroll.log" || fail "the log file lacks the diagnostic lines"
"$app" --headless --autoplay --scene 1 --save-dir "$work/s" --verbose >/dev/null 2>"$work/err"
grep -q 'Pool!!' "$work/err" || fail "--verbose does not show the diagnostic lines"
"$app" --headless --tap-start --scene 1 --save-dir "$work/s" >"$work/out" 2>/dev/null
status=$?
grep -q '^result: lost' "$work/out" || fail "no loss line: $(cat "$work/out")"
[ "$status" -eq 1 ] || fail "a lost run exited $status"

# The replay ends as the run did (the wall time aside).
"$app" --headless --autoplay --scene 1 --save-dir "$work/s" --record "$work/run.txt" 2>/dev/null | sed 's/, wall time.*//' >"$work/played"
"$app" --replay "$work/run.txt" --save-dir "$work/s" 2>/dev/null | sed 's/, wall time.*//' >"$work/replayed"
status=$?
cmp -s "$work/played" "$work/replayed" || fail "the replay differs: $(cat "$work/played") / $(cat "$work/replayed")"
# Game data that changed is named, and nothing is played.
cp -r "$build/data" "$work/data"
sed -i 's/"speed": 15/"speed": 16/' "$work/data/charts/test.json"
CHROMA_DATA_DIR="$work/data" "$app" --replay "$work/run.txt" --save-dir "$work/s" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "a replay on changed data exited $status"
grep -q 'charts/test.json changed' "$work/err" || fail "the changed chart is not named: $(cat "$work/err")"
grep -q '^result:' "$work/out" && fail "a replay on changed data was played"

"$app" --version | grep -q '^Chroma Roll [0-9]' || fail "--version"
[ -z "$(find "$home" -mindepth 1 -print -quit)" ] || fail "written under \$HOME: $(find "$home" -mindepth 1)"

if [ "$failures" -gt 0 ]; then
  echo "$failures command-line checks failed"
  exit 1
fi
echo "command-line checks passed"
