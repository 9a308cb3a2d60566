#!/usr/bin/env bash
# scripts/web refuses a port in use and a bad argument with one line and no build.
#   scripts_web_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'kill "$holder" 2>/dev/null || true; rm -rf "$work"' EXIT
# A port held by a listener of the test's own.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True); time.sleep(60)' >"$work/port" &
holder=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
status=0
expect() {  # status, the one line on standard error, the arguments
  local want=$1 line=$2 got=0
  shift 2
  "$source_dir/scripts/web" "$@" >"$work/out" 2>"$work/err" || got=$?
  if [ "$got" != "$want" ] || [ -s "$work/out" ] || [ "$(cat "$work/err")" != "$line" ]; then
    echo "scripts/web $*: status $got, out $(cat "$work/out"), err $(cat "$work/err")"
    status=1
  fi
}
expect 1 "scripts/web: port $port is in use; choose another: scripts/web $((port + 1))" "$port"
usage="usage: scripts/web [PORT] (a port number from 1 to 65535; 8000 unless given)"
for bad in abc 0 65536 -1 "8000 1"; do
  # shellcheck disable=SC2086
  expect 2 "$usage" $bad
done
exit $status
