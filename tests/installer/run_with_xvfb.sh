#!/usr/bin/env bash
# Runs a command with DISPLAY naming an X server of its own: an Xvfb that
# picks a free display number (-displayfd), listens on no TCP port and is
# stopped by its pid when the command ends. It never resets when its last
# client leaves, so a test that closes its display and opens it again finds
# the server there. The caller's DISPLAY is never used.
#
#   run_with_xvfb.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT ...]
#
# The screen is 640x480x24 unless another is given, at 96 dots per inch.
set -euo pipefail

screen=640x480x24
if [ "${1:-}" = "--screen" ]; then
  screen=$2
  shift 2
fi

folder=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -noreset -dpi 96 -screen 0 "$screen" 3>"$folder/display" 2>"$folder/log" &
server=$!
stop() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  rm -rf "$folder"
}
trap stop EXIT

# The server writes its display number once it accepts clients.
for _ in $(seq 200); do
  [ -s "$folder/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "run_with_xvfb.sh: Xvfb did not start:" >&2
    cat "$folder/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$folder/display" ]; then
  echo "run_with_xvfb.sh: Xvfb gave no display number within 10 seconds" >&2
  exit 1
fi

status=0
DISPLAY=":$(head -n 1 "$folder/display")" "$@" || status=$?
exit "$status"
