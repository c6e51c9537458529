#!/usr/bin/env bash
# Menus worked from the keyboard in a real window through xdotool (see
# menu_keys_window.kscript): Down on the focused pulldown opens its menu on
# the first item; the button's script hears every key first and takes the
# second Down, so the menu stays on "Alpha"; the next Down reaches "More",
# Right opens its submenu on "Inner" and Return picks "More|Inner". Then
# Down opens the menu again, Right on "Alpha" goes to the next pulldown
# "Tools" on its first item, Down and Return pick "Filter", whose passed
# "menuPick" is followed by "mouseUp". A click on "Done" quits with 0.
#
#   run_menu_keys_test.sh PACKER STACK WORK
set -euo pipefail
. "$(dirname "$0")/window_test_lib.sh"
packer=$1
stack=$2
work=$3

rm -rf "$work"
mkdir -p "$work/payload"
echo "nothing to install" >"$work/payload/readme.txt"
"$packer" build -o "$work/installer" --main "$stack" --payload "$work/payload" >/dev/null

start_installer 5 "$work"
find_window "Kestrova Menu Keys"
wait_for_ready

fail() {
  echo "run_menu_keys_test.sh: $1" >&2
  cat "$work/out" "$work/err" >&2
  [ -f "$work/keys.txt" ] && cat "$work/keys.txt" >&2
  exit 1
}
# The menu windows that show, the main window and the engine's hidden one
# left out.
menu_count() {
  local count=0
  for id in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
    [ "$id" = "$window" ] && continue
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Zndummy" ] && continue
    count=$((count + 1))
  done
  echo "$count"
}
# wait_for_menus COUNT: waits until COUNT menu windows show.
wait_for_menus() {
  for _ in $(seq 200); do
    [ "$(menu_count)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "expected $1 menu windows, got $(menu_count)"
}
# key NAME: one key, then time for the engine to take it.
key() {
  xdotool key "$1"
  sleep 0.3
}

# The keys go to the window under the pointer: it rests on the card, away
# from where the menus open.
xdotool mousemove --window "$window" 300 180
sleep 0.3
key Down
wait_for_menus 1
key Down
key Down
key Right
wait_for_menus 2
key Return
wait_for_menus 0
sleep 0.3
key Down
wait_for_menus 1
key Right
wait_for_menus 1
key Down
key Return
wait_for_menus 0
sleep 0.3

xdotool mousemove --window "$window" 70 162 click 1
wait_for_exit "the click on Done"
[ "$status" = 0 ] || fail "the installer ended with $status"
expected="rawKeyDown Go 65364
rawKeyDown Go 65364
rawKeyDown Go 65364
rawKeyDown Go 65363
rawKeyDown Go 65293
menuPick Go More|Inner
rawKeyDown Go 65364
rawKeyDown Go 65363
menuPick Tools Filter
mouseUp Tools 1"
actual=$(cat "$work/keys.txt" 2>/dev/null || true)
if [ "$actual" != "$expected" ]; then
  fail "the notes were:
$actual
not:
$expected"
fi
echo "run_menu_keys_test.sh: the keys went through the menus as expected"
