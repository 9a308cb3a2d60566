#!/usr/bin/env bash
# Whole-process wall time of LAND1 headless at full speed beside the plain loop as a program
# of its own, on the same answers and clock, run alternately; prints the median of each.
#   bench/whole_process.sh [BUILD_DIR] [RUNS] [ANSWERS] [CLOCK]
# From the repository root (LAND1 reads its palette there); pin it with taskset -c N.
set -euo pipefail
build=${1:-build}
runs=${2:-11}
answers=${3:-4000 10 2 5}
clock=${4:-7}
for program in "$build/land1" "$build/bench/land1_plain_loop"; do
  [ -x "$program" ] || { echo "whole_process.sh: $program is not built" >&2; exit 2; }
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
elapsed() {  # seconds one run of "$@" takes, standard input the answers
  local start=$EPOCHREALTIME
  printf '%s\n' "$answers" | "$@" >/dev/null
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}

land1_times=() plain_times=()
for ((i = 0; i < runs; ++i)); do
  land1_times+=("$(elapsed env LAND1_VIDEO=headless LAND1_SPEED=max LAND1_CLOCK="$clock" "$build/land1")")
  plain_times+=("$(elapsed env LAND1_CLOCK="$clock" "$build/bench/land1_plain_loop")")
done
land1=$(printf '%s\n' "${land1_times[@]}" | median)
plain=$(printf '%s\n' "${plain_times[@]}" | median)
samples=$(printf '%s\n' "$answers" | LAND1_CLOCK="$clock" "$build/bench/land1_plain_loop" | cut -d' ' -f1)
printf 'answers %s, clock %s, %s samples, median of %d runs\n' "$answers" "$clock" "$samples" "$runs"
awk -v l="$land1" -v p="$plain" -v n="$samples" 'BEGIN {
  printf "land1       %.4f s  %.2f ns/sample\n", l, l * 1e9 / n
  printf "plain loop  %.4f s  %.2f ns/sample\n", p, p * 1e9 / n
  printf "ratio       %.3f\n", l / p
}'
