#!/usr/bin/env bash
# The terminal display in a real terminal (a private tmux server): the bytes it sends per
# frame and the frames per second during the default magnet run, and the CPU it uses while
# the program waits at the exit loop (needs tmux and python3).
# Usage: bench/terminal_session.sh [build dir] [COLORTERM value] [columns] [rows]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
colorterm=${2-truecolor}
cols=${3:-160}
rows=${4:-50}
work=$(mktemp -d)
sock="$work/tmux.sock"
t() { tmux -S "$sock" -f /dev/null "$@"; }
trap 't kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

t new-session -d -x "$cols" -y "$rows" -s bench "env -i PATH=/usr/bin:/bin TERM=screen-256color COLORTERM=$colorterm PS1='$ ' sh"
# Each frame's start is stamped with the time it arrived.
cat > "$work/stamp.py" <<'PY'
import os, sys, time
out = open(sys.argv[1], 'wb'); stamps = open(sys.argv[2], 'w')
while True:
    chunk = os.read(0, 65536)
    if not chunk: break
    now = time.monotonic()
    for _ in range(chunk.count(b'\x1b[?2026h')): stamps.write(f"{now}\n")
    out.write(chunk); out.flush(); stamps.flush()
PY
t pipe-pane -t bench -o "python3 -u $work/stamp.py $work/out.bin $work/stamps"
t send-keys -t bench -l "sh -c 'echo \$\$ > $work/pid; exec env LAND1_VIDEO=terminal LAND1_CLOCK=1000 $PWD/$build/land1'; echo status=\$?"
t send-keys -t bench Enter
until [ -s "$work/pid" ]; do sleep 0.05; done
pid=$(cat "$work/pid")
sleep 0.5
start_bytes=$(stat -c %s "$work/out.bin")
start_frames=$(wc -l < "$work/stamps")
t send-keys -t bench 5 Enter 10 Enter 5 Enter 5 Enter
# The run is over when nothing more arrives for a second.
last=-1
while :; do
  now=$(stat -c %s "$work/out.bin")
  [ "$now" = "$last" ] && break
  last=$now
  sleep 1
done
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
c0=$(ticks); w0=$(date +%s.%N)
sleep 10
c1=$(ticks); w1=$(date +%s.%N)
t send-keys -t bench q
sleep 0.5
t pipe-pane -t bench
python3 - "$work/out.bin" "$start_bytes" "$work/stamps" "$start_frames" "$c0" "$c1" "$w0" "$w1" "$hz" "$colorterm" "$cols" "$rows" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()[int(sys.argv[2]):]
stamps = [float(l) for l in open(sys.argv[3])][int(sys.argv[4]):]
run_start, run_end = stamps[0], stamps[-1]
c0, c1, w0, w1, hz = int(sys.argv[5]), int(sys.argv[6]), float(sys.argv[7]), float(sys.argv[8]), int(sys.argv[9])
frames = data.split(b'\x1b[?2026h')[1:]
sizes = sorted(len(f) + 8 for f in frames)
print(f"colours: {sys.argv[10] or '256'}; terminal {sys.argv[11]} x {sys.argv[12]} cells")
print(f"run: {len(frames)} frames in {run_end - run_start:.2f} s = {(len(stamps) - 1) / (run_end - run_start):.1f} frames/s")
print(f"bytes per frame: mean {sum(sizes) / len(sizes):.0f}, median {sizes[len(sizes) // 2]}, max {sizes[-1]}; "
      f"{sum(sizes) / (run_end - run_start) / 1024:.0f} KiB/s")
print(f"waiting at the exit loop: {100.0 * (c1 - c0) / hz / (w1 - w0):.2f} % of one core")
PY
