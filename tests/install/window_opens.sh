#!/usr/bin/env bash
# An installed program opens its window: started on a private X server, its window appears
# (its title begins with NAME, the program's: LAND1 unless given), and the window's module was
# loaded from the installation's own library folder.
#   tests/install/window_opens.sh PROGRAM MODULE [NAME]   (status 77: xvfb-run or xdotool missing)
set -euo pipefail
if [ "${1:-}" != --on-the-server ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  exec xvfb-run -a "$0" --on-the-server "$@"
fi
program=$2 module=$(realpath "$3") name=${4:-LAND1}
folder=$(mktemp -d)
# The program ends (SIGTERM, then SIGKILL if it does not) before the X server goes.
stop() {
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  echo "window_opens.sh: the program did not end on SIGTERM within 5 s" >&2
  kill -KILL "$pid" 2>/dev/null || true
}
trap 'stop; rm -rf "$folder"' EXIT
# From an empty folder, as from a desktop: the keyboard is the window's. No descriptor but the
# standard ones is passed on (a caller's lock, say, would be held as long as the program runs).
(
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  cd "$folder" && exec env LAND1_VIDEO=window "$program" </dev/null >"$folder/out" 2>"$folder/err"
) &
pid=$!
# Searched again while a search dies on an X error: xdotool walks every window, and one that
# vanishes under it (BadWindow) ends the search though the window looked for is there.
found=""
for _ in $(seq 400); do
  found=$(timeout 5 xdotool search --onlyvisible --name "^$name( |\$)" 2>/dev/null | head -n 1) || true
  [ -n "$found" ] && break
  sleep 0.05
done
if [ -z "$found" ]; then
  echo "window_opens.sh: no window appeared; standard error:" >&2
  cat "$folder/err" >&2
  exit 1
fi
if ! grep -qF " $module" "/proc/$pid/maps"; then
  echo "window_opens.sh: $module is not what the window runs on; mapped:" >&2
  grep -o '/[^ ]*window[^ ]*' "/proc/$pid/maps" | sort -u >&2 || true
  exit 1
fi
echo "window open, $module loaded"
