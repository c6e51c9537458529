#!/usr/bin/env bash
# Menus in a real window, in one look and feel, worked with xdotool (each
# menu opens as a window of its own): the pointer on the pulldown's second
# item opens its submenu beside it, Escape closes both, and a click in the
# submenu sends "menuPick" "More|Outer" to the pulldown once the menus have
# gone, and another "More|Inner"; in the Windows 95 look the option menu opens as a list, whose click
# on "Blue" picks it with "menuPick" new, old; the popup statement opens the
# hidden button's menu at the click and at a point it names, each picked
# by a click. Last "Done" writes the option menu's label and the popup
# button's menu mode into done.txt and quits with status 0.
#
#   run_menus_test.sh PACKER STACK WORK LOOK
set -euo pipefail
. "$(dirname "$0")/window_test_lib.sh"
packer=$1
stack=$2
work=$3
look=$4

rm -rf "$work"
mkdir -p "$work/payload"
echo "nothing to install" >"$work/payload/readme.txt"
"$packer" build -o "$work/installer" --main "$stack" --payload "$work/payload" >/dev/null

start_installer "$look" "$work"
find_window "Kestrova Menus"
wait_for_ready

# The menu windows that show, the main window and the engine's hidden one
# left out.
menu_windows() {
  for id in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
    [ "$id" = "$window" ] && continue
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Zndummy" ] && continue
    echo "$id"
  done
}
# wait_for_menus COUNT: waits until COUNT menu windows show; their ids are
# in $menus, in the order of the search.
wait_for_menus() {
  for _ in $(seq 200); do
    menus=$(menu_windows)
    [ "$(echo "$menus" | grep -c .)" = "$1" ] && return 0
    sleep 0.05
  done
  echo "run_menus_test.sh: expected $1 menu windows, got $(echo "$menus" | grep -c .)" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}
# The geometry of the window as X, Y, WIDTH and HEIGHT.
geometry() {
  xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)='
}
# point_at WINDOW N COUNT: the pointer over item N of the COUNT items of
# the menu window.
point_at() {
  local X Y WIDTH HEIGHT
  eval "$(geometry "$1")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * (2 * $2 - 1) / (2 * $3)))
}
# The one menu window that is not WINDOW.
other_menu() {
  for id in $menus; do
    [ "$id" != "$1" ] && echo "$id"
  done
}
# Waits until no menu shows, then lets what the pick sent be handled and
# the double-click time (500 ms) pass: the next click on the pulldown at the
# same point is a click of its own, not the second of a double click.
menus_gone() {
  wait_for_menus 0
  sleep 0.6
}
fail() {
  echo "run_menus_test.sh: $1" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}

# The pulldown stays open after its first release over the button; the
# pointer on "More" opens its submenu as a second window, right of it.
xdotool mousemove --window "$window" 60 30 click 1
wait_for_menus 1
top=$menus
point_at "$top" 2 3
wait_for_menus 2
sub=$(other_menu "$top")
eval "$(geometry "$top")"
top_right=$((X + WIDTH))
eval "$(geometry "$sub")"
[ "$X" -gt $((top_right - 10)) ] || fail "the submenu at x $X does not lie right of the menu ending at $top_right"
# Escape closes the submenu with its menu.
xdotool key Escape
menus_gone
# Again, and a click on the submenu's second item picks it.
xdotool mousemove --window "$window" 60 30 click 1
wait_for_menus 1
top=$menus
point_at "$top" 2 3
wait_for_menus 2
sub=$(other_menu "$top")
point_at "$sub" 2 2
sleep 0.2
xdotool click 1
menus_gone
# Once more, the submenu's first item.
xdotool mousemove --window "$window" 60 30 click 1
wait_for_menus 1
top=$menus
point_at "$top" 2 3
wait_for_menus 2
sub=$(other_menu "$top")
point_at "$sub" 1 2
sleep 0.2
xdotool click 1
menus_gone

# The Windows 95 look's option menu is a list: the click that opens it
# picks nothing; a click on its third line picks "Blue".
if [ "$look" = 5 ]; then
  xdotool mousemove --window "$window" 200 32 click 1
  wait_for_menus 1
  eval "$(geometry "$menus")"
  line=$(((HEIGHT - 4) / 3))
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 7 + 2 * line + line / 2))
  sleep 0.2
  xdotool click 1
  menus_gone
fi

# The popup statement opens the hidden button's menu where the click was
# (the window lies at 100,100), then at the point it names.
xdotool mousemove --window "$window" 70 92 click 1
wait_for_menus 1
eval "$(geometry "$menus")"
[ "$X,$Y" = "170,192" ] || fail "the popup opened at $X,$Y, not at the click (170,192)"
point_at "$menus" 1 2
sleep 0.2
xdotool click 1
menus_gone
xdotool mousemove --window "$window" 190 92 click 1
wait_for_menus 1
eval "$(geometry "$menus")"
[ "$X,$Y" = "250,220" ] || fail "the popup opened at $X,$Y, not at the point named (250,220)"
point_at "$menus" 2 2
sleep 0.2
xdotool click 1
menus_gone

xdotool mousemove --window "$window" 70 162 click 1
wait_for_exit "the click on Done"

picks=$'menuPick Go More|Outer \nmenuPick Go More|Inner '
label=Red
if [ "$look" = 5 ]; then
  picks+=$'\nmenuPick Pick Blue Red'
  label=Blue
fi
picks+=$'\nmenuPick Choices One \nmenuPick Choices Two '
done_text=$'Pick '"$label"$'\nChoices popup'
actual_picks=$(cat "$work/menus.txt" 2>/dev/null || true)
actual_done=$(cat "$work/done.txt" 2>/dev/null || true)
if [ "$actual_picks" != "$picks" ] || [ "$actual_done" != "$done_text" ] || [ "$status" -ne 0 ]; then
  echo "run_menus_test.sh: expected \"$picks\", \"$done_text\" and status 0," >&2
  echo "got \"$actual_picks\", \"$actual_done\" and status $status" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
fi
rm -rf "$work"
