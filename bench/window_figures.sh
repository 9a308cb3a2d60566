#!/usr/bin/env bash
# The window display's figures on a private X server (Xvfb, xdotool): start-up to the first
# frame, frames presented per second during a run at the default speed, the magnet run at
# full speed in the window against headless, and the processor time used while the program
# waits at its exit loop.
#   bench/window_figures.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench=$build/bench/land1_bench
for tool in Xvfb xdotool "$bench" "$build/land1"; do
  command -v "$tool" >/dev/null || { echo "window_figures: $tool is missing" >&2; exit 1; }
done

exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
read -r -t 20 number <&3
export DISPLAY=:$number

"$bench" --benchmark_filter='BM_MagnetRun$|BM_MagnetRunInWindow|BM_WindowFramesAtDefaultSpeed|BM_StartupToFirstFrameInWindow' \
  --benchmark_min_time=2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  tee /dev/stderr |
  awk '/BM_MagnetRun_median/ { for (i = 1; i <= NF; ++i) if ($i ~ /^ns_per_sample=/) { sub(/ns_per_sample=/, "", $i); h = $i } }
       /BM_MagnetRunInWindow_median/ { for (i = 1; i <= NF; ++i) if ($i ~ /^ns_per_sample=/) { sub(/ns_per_sample=/, "", $i); w = $i } }
       END { if (h && w) printf "max speed, window / headless: %.3f\n", w / h }'

# Waiting at the exit loop after a short run.
LAND1_VIDEO=window LAND1_SPEED=max "$build/land1" </dev/null >/dev/null &
pid=$!
xdotool search --sync --onlyvisible --name '^LAND1( |$)' >/dev/null
for answer in 1 1 1 1; do xdotool type "$answer"; xdotool key Return; done
sleep 1
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 2
after=$(ticks)
xdotool key q
wait "$pid"
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "processor time waiting at the exit loop: %.2f %% of one core\n", 100 * t / hz / 2 }'
