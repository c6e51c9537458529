#!/usr/bin/env bash
# A window of controls in one look and feel: a push button, a checked check
# box, two radio buttons in a group, an option menu, a pulldown menu and a
# scrollbar. The window, captured with xwd | xwdtopnm | pnmtopng, must
# equal the reference capture kept in REFERENCES exactly outside the boxes
# that hold the labels, and inside each box the ink (the pixels unlike the
# box's corner) must cover the reference's ink box within a pixel: glyphs
# differ between FreeType builds, their boxes hardly. Then xdotool works
# the menus (each opens as a window of its own): a pulldown's pick, Escape,
# Right to the next pulldown, a popup's pick, and in the looks whose option
# menu is built of items its pick; the stack notes the picks and presses in menus.txt.
# Last it clicks the check box (it toggles off), the first radio button
# (the second one goes off) and the push button, whose "mouseUp" writes
# what the controls show into clicked.txt and quits with status 0.
#
# The capture is left in CARDS as controls-look-LOOK.png; with
# KESTROVA_UPDATE_REFERENCES=1 it becomes the reference instead.
#
#   run_controls_test.sh PACKER STACK WORK CARDS REFERENCES LOOK
set -euo pipefail
. "$(dirname "$0")/window_test_lib.sh"
packer=$1
stack=$2
work=$3
cards=$4
references=$5
look=$6

rm -rf "$work"
mkdir -p "$work/payload" "$cards"
echo "nothing to install" >"$work/payload/readme.txt"
"$packer" build -o "$work/installer" --main "$stack" --payload "$work/payload" >/dev/null

start_installer "$look" "$work"
find_window "Kestrova Controls"
wait_for_ready
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$work/window.png"
cp "$work/window.png" "$cards/controls-look-$look.png"
if [ "${KESTROVA_UPDATE_REFERENCES:-}" = 1 ]; then
  cp "$work/window.png" "$references/controls-look-$look.png"
fi

python3 - "$work/window.png" "$references/controls-look-$look.png" <<'PY'
import subprocess, sys

def read_png(path):
    ppm = subprocess.run(["pngtopam", path], check=True, capture_output=True).stdout
    parts = ppm.split(maxsplit=4)
    assert parts[0] == b"P6", path
    width, height = int(parts[1]), int(parts[2])
    return width, height, parts[4][: width * height * 3]

def pixel(image, x, y):
    width, _, data = image
    i = (y * width + x) * 3
    return tuple(data[i : i + 3])

shot = read_png(sys.argv[1])
reference = read_png(sys.argv[2])
if shot[:2] != reference[:2]:
    sys.exit("the window is %dx%d, the reference %dx%d" % (shot[0], shot[1], reference[0], reference[1]))
width, height = shot[0], shot[1]
# The label boxes (left, top, right, bottom, inclusive): push button,
# check box, the radio buttons, the option menu, the two pulldowns and the
# popup.
boxes = [(24, 24, 116, 42), (157, 24, 258, 43), (47, 71, 128, 89), (47, 97, 128, 115),
         (164, 73, 252, 91), (164, 107, 236, 123), (248, 107, 300, 123), (24, 126, 116, 140)]

def inside(x, y):
    return any(l <= x <= r and t <= y <= b for l, t, r, b in boxes)

bad = [(x, y, pixel(shot, x, y), pixel(reference, x, y))
       for y in range(height) for x in range(width)
       if not inside(x, y) and pixel(shot, x, y) != pixel(reference, x, y)]
if bad:
    sys.exit("%d pixels outside the labels differ from the reference, the first %s" % (len(bad), bad[:5]))

def ink(image, box):
    l, t, r, b = box
    ground = pixel(image, l, t)
    xs, ys = [], []
    for y in range(t, b + 1):
        for x in range(l, r + 1):
            if pixel(image, x, y) != ground:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None

for box in boxes:
    got, want = ink(shot, box), ink(reference, box)
    if (got is None) != (want is None) or (got and any(abs(a - b) > 1 for a, b in zip(got, want))):
        sys.exit("the ink in %s is %s, the reference's %s" % (box, got, want))
PY

# The menu window that shows: its geometry as X, Y, WIDTH and HEIGHT.
menu_geometry() {
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
      [ "$id" = "$window" ] && continue
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Zndummy" ] && continue
      xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)='
      return 0
    done
    sleep 0.05
  done
  echo "run_controls_test.sh: no menu window showed" >&2
  return 1
}
# A click on item N of COUNT items of the menu window that shows.
click_item() {
  local X Y WIDTH HEIGHT
  eval "$(menu_geometry)"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * (2 * $1 - 1) / (2 * $2))) click 1
}
menu_gone() {
  for _ in $(seq 200); do
    local shown=0
    for id in $(xdotool search --onlyvisible --classname kestrova 2>/dev/null); do
      [ "$id" = "$window" ] && continue
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Zndummy" ] && continue
      shown=1
    done
    if [ "$shown" = 0 ]; then
      # What the pick sent is handled before the next click.
      sleep 0.3
      return 0
    fi
    sleep 0.05
  done
  echo "run_controls_test.sh: the menu window stayed" >&2
  return 1
}

# The pulldown opens on a click and stays open after its first release
# over the button; a click on its second item picks it ("menuPick" passed,
# so "mouseUp" follows) and closes it.
xdotool mousemove --window "$window" 200 115 click 1
sleep 0.3
click_item 2 2
menu_gone
# Escape closes an open pulldown; Right moves to the next pulldown, whose
# press is reported, and Escape closes that one.
xdotool mousemove --window "$window" 200 115 click 1
sleep 0.3
menu_geometry >/dev/null
xdotool key Escape
menu_gone
xdotool mousemove --window "$window" 200 115 click 1
sleep 0.3
xdotool key Right
sleep 0.3
menu_geometry >/dev/null
xdotool key Escape
menu_gone
# A popup released within 4 pixels of where it opened stays open; a click
# on its first item picks it.
xdotool mousemove --window "$window" 70 133 click 1
sleep 0.3
click_item 1 2
menu_gone
# An option menu built of items (the Motif and Macintosh looks): the click
# that opens it is released within 250 ms and picks nothing; a click on
# "Blue" picks it with "menuPick" new, old.
if [ "$look" != 5 ]; then
  xdotool mousemove --window "$window" 200 82 click 1
  sleep 0.3
  click_item 3 3
  menu_gone
fi

# The check box, the first radio button, then the push button.
xdotool mousemove --window "$window" 150 33 click 1
sleep 0.3
xdotool mousemove --window "$window" 60 80 click 1
sleep 0.3
xdotool mousemove --window "$window" 70 33 click 1

wait_for_exit "the clicks"

option=Red
menus=$'mouseDown 1 File\nmenuPick File Save \nmouseUp 1 File\nmouseDown 1 File\nmouseDown 1 File\nmouseDown 1 Edit\nmouseDown 1 Pop\nmenuPick Pop North '
if [ "$look" != 5 ]; then
  option=Blue
  menus+=$'\nmouseDown 1 Option\nmenuPick Option Blue Red'
fi
expected=$'mouseUp 1 Push\nCheck false\nOne true Two false\nOption '"$option"
actual=$(cat "$work/clicked.txt" 2>/dev/null || true)
actual_menus=$(cat "$work/menus.txt" 2>/dev/null || true)
if [ "$actual" != "$expected" ] || [ "$actual_menus" != "$menus" ] || [ "$status" -ne 0 ]; then
  echo "run_controls_test.sh: expected \"$expected\", \"$menus\" and status 0," >&2
  echo "got \"$actual\", \"$actual_menus\" and status $status" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
fi
rm -rf "$work"
