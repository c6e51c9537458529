#!/usr/bin/env bash
# An installer whose main stack opens in a window: packed by kestrova-pack,
# run without -u on the display that DISPLAY names (run_with_xvfb.sh gives
# it one of its own), its window found by its title and its card clicked
# with xdotool. The card's mouseUp reaches the stack's script, which writes
# "mouseUp 1" and quits with status 0.
#
#   run_click_test.sh PACKER PROGRAM STACK WORK
set -euo pipefail
. "$(dirname "$0")/window_test_lib.sh"
packer=$1
program=$2
stack=$3
work=$4

rm -rf "$work"
mkdir -p "$work/payload"
echo "nothing to install" >"$work/payload/readme.txt"
"$packer" build -o "$work/installer" --main "$stack" --payload "$work/payload" >/dev/null

start_installer
find_window "Kestrova Click Card"
xdotool mousemove --window "$window" 60 40 click 1

wait_for_exit "the click"

expected="mouseUp 1"
actual=$(cat "$work/out")
if [ "$actual" != "$expected" ] || [ "$status" -ne 0 ]; then
  echo "run_click_test.sh: expected \"$expected\" and status 0, got \"$actual\" and status $status" >&2
  cat "$work/err" >&2
  exit 1
fi
rm -rf "$work"
