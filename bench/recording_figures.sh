#!/usr/bin/env bash
# The recording's figures: for headless runs at clock 7, the GIF's size against what
# `gifsicle -O3` (lossless) makes of it, the recording's peak memory above the same run
# unrecorded, and the recorded run's processor time; at the exact size for 5, 40 and 200
# magnets and at the default 640 x 480 for 5. With --long, the 32767-magnet run at clock 1
# too (minutes).
#   bench/recording_figures.sh [--long] [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
long=0
if [ "${1:-}" = "--long" ]; then long=1; shift; fi
build=${1:-build}
for tool in gifsicle /usr/bin/time "$build/land1"; do
  command -v "$tool" >/dev/null || { echo "recording_figures: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run MAGNETS CLOCK SCALE [RECORD]: "user+sys seconds" and "peak KB" of one run.
run() {
  local env=(LAND1_VIDEO=headless "LAND1_CLOCK=$2")
  [ "$3" = default ] || env+=("LAND1_CAPTURE_SCALE=$3")
  [ -z "${4:-}" ] || env+=("LAND1_RECORD=$4")
  printf '%s 10 5 5\n' "$1" | env "${env[@]}" /usr/bin/time -f '%U %S %M' -o "$work/time" \
    "$build/land1" >/dev/null
  awk '{ printf "%.2f %d\n", $1 + $2, $3 }' "$work/time"
}

printf '| run | scale | GIF | gifsicle -O3 | ratio | peak memory above the plain run | processor time |\n'
printf '|---|---|---|---|---|---|---|\n'
figures() {
  local n=$1 clock=$2 scale=$3 gif=$work/run.gif
  read -r _ plain_kb < <(run "$n" "$clock" "$scale")
  read -r cpu kb < <(run "$n" "$clock" "$scale" "$gif")
  gifsicle -O3 "$gif" -o "$gif.o3"
  local a b
  a=$(stat -c %s "$gif")
  b=$(stat -c %s "$gif.o3")
  awk -v n="$n" -v s="$scale" -v a="$a" -v b="$b" -v m=$((kb - plain_kb)) -v c="$cpu" 'BEGIN {
    printf "| `%s 10 5 5` | %s | %.1f KB | %.1f KB | %.3f | %+.1f MiB | %.2f s |\n",
           n, s, a / 1000, b / 1000, a / b, m / 1024, c }'
}
figures 5 7 exact
figures 40 7 exact
figures 200 7 exact
figures 5 7 default
figures 200 7 default
if [ "$long" = 1 ]; then
  read -r plain_cpu plain_kb < <(run 32767 1 default)
  read -r cpu kb < <(run 32767 1 default "$work/long.gif")
  echo "32767 10 5 5 at clock 1: GIF $(stat -c %s "$work/long.gif") bytes," \
       "peak memory $((kb / 1024)) MiB ($(((kb - plain_kb) / 1024)) MiB above the plain run)," \
       "processor time ${cpu} s (plain ${plain_cpu} s)"
fi
