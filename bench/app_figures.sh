#!/usr/bin/env bash
# The app's own figures under Xvfb, from a release build:
#   1. start-up: time from process start to the first home-screen frame on
#      screen (the app's --stats line), for a first launch (empty save) and the
#      median of five later launches, and one launch with Mesa's shader cache
#      switched off;
#   2. memory: peak resident memory (VmHWM) of a two-minute windowed run of the
#      first song, played by --autoplay (which replays after each win), as the
#      app reports it and as /usr/bin/time -v measures it.
# Prints the core count and the rasteriser threads llvmpipe is asked for
# (LP_NUM_THREADS; unset means one per core).
#
#   bench/app_figures.sh [build-dir] [seconds]     default build/release, 120
set -euo pipefail

build=${1:-build/release}
seconds=${2:-120}
app="$build/chromaroll"
[[ -x "$app" ]] || { echo "no $app: build the release first (cmake --build --preset release)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -z "${DISPLAY:-}" ]]; then
    for n in $(seq 90 99); do
        [[ -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 1280x2048x24 >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        sleep 1
        break
    done
fi
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

echo "machine: $(nproc) cores; LP_NUM_THREADS=${LP_NUM_THREADS:-unset (one per core)}; DISPLAY=$DISPLAY"

startup() {  # $1: save dir
    "$app" --stats --run-for 3 --save-dir "$1" 2>/dev/null |
        sed -n 's/.*first home-screen frame on screen \([0-9]*\) ms.*/\1/p'
}
first=$(startup "$work/first")
later=()
for _ in 1 2 3 4 5; do later+=("$(startup "$work/first")"); done
median=$(printf '%s\n' "${later[@]}" | sort -n | sed -n 3p)
echo "start-up to the first home frame: first launch ${first} ms; later launches median ${median} ms (${later[*]})"
# Mesa keeps compiled shaders on disk between launches; the very first launch
# on a machine compiles every program the boot and home screens draw with.
cold=$(MESA_SHADER_CACHE_DISABLE=true startup "$work/first")
echo "start-up with Mesa's shader cache off (a machine's very first launch): ${cold} ms"

/usr/bin/time -v -o "$work/time.txt" "$app" --scene 1 --autoplay --stats --run-for "$seconds" \
    --save-dir "$work/run" 2>/dev/null | grep '^stats:' || true
echo "/usr/bin/time: $(grep 'Maximum resident' "$work/time.txt" | sed 's/^[[:space:]]*//')"
