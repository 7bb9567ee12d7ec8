#!/usr/bin/env bash
# on-display.sh WINE-RUN PROGRAM.exe [ARGUMENTS...]: runs a Windows program under Wine on an X
# display of its own (Xvfb on the first free number from 120), in a Wine prefix of its own
# beside the program's bin/ folder, and ends the server and the prefix's Wine processes after.
set -euo pipefail
wine_run=$1
program=$2
shift 2
bin=$(cd "$(dirname "$program")" && pwd)
export WINEPREFIX=$(dirname "$bin")/wine-display
number=120
while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$number ]] && break; sleep 0.1; done
export DISPLAY=:$number
# The server ends with the program here: no other program shares this prefix.
export VENTARO_WINESERVER_LINGER=0
"$wine_run" "$program" "$@"
