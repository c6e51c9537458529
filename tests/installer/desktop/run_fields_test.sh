#!/usr/bin/env bash
# Fields in a real window: a stack packed as an installer runs without -u
# on the display that DISPLAY names (run_with_xvfb.sh gives it one of its
# own); xdotool clicks into its first field, types "ab", BackSpace, Return
# and "c", leaves for the second field, double-clicks a word there, drags
# over another, selects with Shift and the arrows and triple-clicks the
# line, then presses F5, on which the stack writes both texts and quits.
# The messages come in order.
#
#   run_fields_test.sh PACKER PROGRAM STACK WORK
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
find_window "Kestrova Fields"
pause() { sleep 0.3; }
# Into the first field: typing, a deletion and a new paragraph.
xdotool mousemove --window "$window" 60 50 click 1
pause
xdotool type --delay 80 "ab"
xdotool key --delay 80 BackSpace Return c
pause
# The second field: a word by a double click ("two" at x 20 + 8 + ~40),
# a drag over "one" (its text starts at x 28), then Shift+Right twice
# from the caret after it.
xdotool mousemove --window "$window" 70 132 click --repeat 2 --delay 80 1
pause
xdotool mousemove --window "$window" 29 132 mousedown 1 mousemove --window "$window" 45 132 mousemove --window "$window" 52 132 mouseup 1
pause
xdotool key --delay 80 shift+Right shift+Right
pause
# A triple click selects the whole line.
xdotool mousemove --window "$window" 100 132 click --repeat 3 --delay 80 1
pause
xdotool key F5

wait_for_exit "F5"

fail() {
  echo "run_fields_test.sh: $1" >&2
  echo "--- output:" >&2
  cat "$work/out" >&2
  cat "$work/err" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "status $status"
out=$(cat "$work/out")
grep -qx "first: a" <<<"$out" || fail "the first field's first line is not \"a\""
# Its text is "a", a paragraph end, "c".
[ "$(grep -A1 -x "first: a" <<<"$out" | tail -n 1)" = "c" ] || fail "the first field's second line is not \"c\""
grep -qx "second: one two three" <<<"$out" || fail "the second field's text changed"
# The message order: openField, Return's raw key then returnInField, and
# closeField as the typed-in field is left, exitField as the untouched one
# is left when the stack quits.
order=$(grep -E "^(openField|rawKeyDown|returnInField|closeField|exitField)" <<<"$out" | tr '\n' ';')
[ "$order" = "openField First;rawKeyDown 65293;returnInField;closeField First;openField Second;exitField Second;" ] ||
  fail "the messages came as \"$order\""
grep -qx "selection two" <<<"$out" || fail "the double click did not select \"two\""
grep -qx "selection one" <<<"$out" || fail "the drag did not select \"one\""
grep -qx "selection  t" <<<"$out" || fail "Shift+Right twice did not select \" t\""
grep -qx "selection one two three" <<<"$out" || fail "the triple click did not select the line"
rm -rf "$work"
