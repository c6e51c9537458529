#!/usr/bin/env bash
# The windowed demo installer of tools/demo/ in a real window: packed with
# a payload of a few files, run without -u (the first argument makes it
# pause 600 ms after each member). xdotool types the target folder into its
# field and clicks Install; the window is captured part-way, while the bar
# is filled on its left and empty on its right (against a capture before
# Install), and left in CARDS as windowed-installer-progress.png. The last
# card's summary comes to standard output, Close quits with status 0, and
# the installed tree equals unzip's of the payload. A second run is
# cancelled: status 1, and the target folder does not exist.
#
#   run_windowed_installer_test.sh PACKER PAYLOADS STACK WORK CARDS
set -euo pipefail
. "$(dirname "$0")/window_test_lib.sh"
packer=$1
payloads=$2
stack=$3
work=$4
cards=$5

rm -rf "$work"
mkdir -p "$work/payload/docs" "$cards"
for name in alpha.txt beta.bin docs/gamma.txt docs/delta.bin; do
  head -c 40000 /dev/urandom >"$work/payload/$name"
done
"$packer" build -o "$work/installer" --main "$stack" --payload "$work/payload" >/dev/null
"$payloads" payload-zip "$work/installer" "$work/payload.zip"
mkdir "$work/unzipped"
unzip -q "$work/payload.zip" -d "$work/unzipped"

# The window's pixels as width, height and rows of RGB.
capture() {
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$1"
}
# wait_for_output PATTERN: waits up to 20 seconds for a line of standard
# output that matches.
wait_for_output() {
  for _ in $(seq 400); do
    grep -q "$1" "$work/out" && return 0
    kill -0 "$installer" 2>/dev/null || break
    sleep 0.05
  done
  echo "run_windowed_installer_test.sh: no line \"$1\" came" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}

# The window lies at 80,50: the target field at 110,216 to 470,242, the
# bar at 10,256 to 470,274, Install at 270,330 to 360,356, Cancel at
# 380,330 to 470,356 and Close, on the last card, where Cancel was.
start_installer 600
find_window "Kestrova Demo Installer"
sleep 0.5
capture "$work/before.png"
xdotool mousemove --window "$window" 200 229 click 1
sleep 0.2
xdotool type --delay 20 "$work/installed"
sleep 0.2
xdotool mousemove --window "$window" 315 343 click 1
# Three of the five members (the manifest first) are in.
wait_for_output "^installed docs/delta.bin"
capture "$work/progress.png"
cp "$work/progress.png" "$cards/windowed-installer-progress.png"
wait_for_output "^Installed 5 files"

python3 - "$work/before.png" "$work/progress.png" <<'PY'
import subprocess, sys

def row(path, y, left, right):
    ppm = subprocess.run(["pngtopam", path], check=True, capture_output=True).stdout
    parts = ppm.split(maxsplit=4)
    width = int(parts[1])
    data = parts[4]
    return [tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(left, right)]

# The middle row of the bar's inside, in its left and right fifths.
left, right = 14, 466
before = row(sys.argv[1], 265, left, right)
during = row(sys.argv[2], 265, left, right)
fifth = (right - left) // 5
changed_left = sum(1 for a, b in zip(before[:fifth], during[:fifth]) if a != b)
changed_right = sum(1 for a, b in zip(before[-fifth:], during[-fifth:]) if a != b)
if changed_left == 0 or changed_right != 0:
    sys.exit("the bar part-way changed %d pixels of its left fifth and %d of its right fifth"
             % (changed_left, changed_right))
PY

line=$(grep "^Installed" "$work/out")
manifest=$(wc -c <"$work/unzipped/manifest.txt")
expected="Installed 5 files, $((160000 + manifest)) bytes, into $work/installed."
if [ "$line" != "$expected" ]; then
  echo "run_windowed_installer_test.sh: the last card says \"$line\", not \"$expected\"" >&2
  exit 1
fi
xdotool mousemove --window "$window" 425 343 click 1
wait_for_exit "Close"
if [ "$status" -ne 0 ]; then
  echo "run_windowed_installer_test.sh: Close quit with status $status" >&2
  cat "$work/err" >&2
  exit 1
fi
if ! diff -r "$work/unzipped" "$work/installed" >/dev/null; then
  echo "run_windowed_installer_test.sh: the installed tree differs from unzip's:" >&2
  diff -r "$work/unzipped" "$work/installed" >&2 || true
  exit 1
fi

# Cancel before Install: status 1 and nothing made.
start_installer
find_window "Kestrova Demo Installer"
sleep 0.3
xdotool mousemove --window "$window" 200 229 click 1
sleep 0.2
xdotool type --delay 20 "$work/cancelled"
sleep 0.2
xdotool mousemove --window "$window" 425 343 click 1
wait_for_exit "Cancel"
if [ "$status" -ne 1 ] || [ -e "$work/cancelled" ]; then
  echo "run_windowed_installer_test.sh: Cancel quit with status $status, the target there: $([ -e "$work/cancelled" ] && echo yes || echo no)" >&2
  exit 1
fi
rm -rf "$work"
