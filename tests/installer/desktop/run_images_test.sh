#!/usr/bin/env bash
# A stack of images in a real window: a PNG and a JPEG that kestrova-image
# wrote, an animated GIF of two frames of 200 ms and pixels stored
# run-length with a fully transparent half, all read by the stack's script
# from the work folder. The window, captured with xwd | xwdtopnm |
# pnmtopng, must equal a reference put together from kestrova-image's own
# decoding of the same files within 1 per channel; the GIF's area must
# change colour at its frames' delays; and xdotool clicking an opaque pixel
# of the stored image reaches the image, a transparent one the card.
#
# The window and its reference are left in CARDS as PNG files.
#
#   run_images_test.sh PACKER IMAGE_TOOL STACK WORK CARDS
set -euo pipefail
. "$(dirname "$0")/window_test_lib.sh"
packer=$1
image_tool=$2
stack=$3
work=$4
cards=$5

rm -rf "$work"
mkdir -p "$work/payload" "$cards"
echo "nothing to install" >"$work/payload/readme.txt"

# The pictures: a 40 × 40 gradient as PNG and JPEG, and a 1 × 1 GIF whose
# two frames are red and blue.
python3 - "$work" <<'PY'
import sys
folder = sys.argv[1]
rows = bytearray()
for y in range(40):
    for x in range(40):
        rows += bytes([x * 6, y * 6, 255 - x * 3])
open(folder + "/picture.ppm", "wb").write(b"P6\n40 40\n255\n" + bytes(rows))
gif = bytes.fromhex(
    "47494638396101000100800000ff00000000ff21ff0b4e45545343415045322e300301000000"
    "21f9040014000000" "2c0000000001000100000202440100"
    "21f9040014000000" "2c00000000010001000002024c0100" "3b")
open(folder + "/frames.gif", "wb").write(gif)
PY
"$image_tool" convert "$work/picture.ppm" "$work/picture.png"
"$image_tool" convert "$work/picture.ppm" "$work/picture.jpg"
"$image_tool" convert "$work/picture.png" "$work/png-reference.ppm"
"$image_tool" convert "$work/picture.jpg" "$work/jpeg-reference.ppm"
"$packer" build -o "$work/installer" --main "$stack" --payload "$work/payload" >/dev/null

start_installer "$work"
find_window "Kestrova Images"
# The window shows its card once the stack has drawn it.
wait_for_ready

capture() {
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$1"
}
capture "$work/window.png"
cp "$work/window.png" "$cards/images-window.png"
# The GIF's area, sampled for two seconds.
start=$(date +%s.%N)
for i in $(seq 40); do
  capture "$work/frame-$i.png"
  echo "$i $(date +%s.%N)" >>"$work/frame-times"
  sleep 0.02
done
end=$(date +%s.%N)

python3 - "$work" "$cards" "$start" "$end" <<'PY'
import subprocess, sys
folder, cards, start, end = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])

def read_ppm(path):
    data = open(path, "rb").read()
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6", path
    width, height = int(parts[1]), int(parts[2])
    return width, height, parts[4][: width * height * 3]

def read_png(path):
    ppm = subprocess.run(["pngtopam", path], check=True, capture_output=True).stdout
    parts = ppm.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    return width, height, parts[4][: width * height * 3]

def pixel(image, x, y):
    width, height, data = image
    i = (y * width + x) * 3
    return tuple(data[i : i + 3])

shot = read_png(folder + "/window.png")
width, height = shot[0], shot[1]
if (width, height) != (200, 120):
    sys.exit("the window is %dx%d, not 200x120" % (width, height))
png = read_ppm(folder + "/png-reference.ppm")
jpeg = read_ppm(folder + "/jpeg-reference.ppm")
grey = (128, 128, 128)
red, blue = (255, 0, 0), (0, 0, 255)

# The reference: the grey card, both pictures as kestrova-image decodes
# them, the stored image's opaque half; the GIF's area may show either
# frame.
reference = bytearray()
either = set()
for y in range(height):
    for x in range(width):
        colour = grey
        if 10 <= x < 50 and 10 <= y < 50:
            colour = pixel(png, x - 10, y - 10)
        elif 60 <= x < 100 and 10 <= y < 50:
            colour = pixel(jpeg, x - 60, y - 10)
        elif 110 <= x < 126 and 10 <= y < 26:
            either.add((x, y))
            colour = pixel(shot, x, y)
        elif 10 <= x < 30 and 70 <= y < 90:
            colour = (200, 40, 60)
        reference += bytes(colour)
open(folder + "/reference.ppm", "wb").write(b"P6\n%d %d\n255\n" % (width, height) + bytes(reference))
subprocess.run(["pnmtopng"], stdin=open(folder + "/reference.ppm", "rb"),
               stdout=open(cards + "/images-window-reference.png", "wb"), check=True)

bad = []
for y in range(height):
    for x in range(width):
        got = pixel(shot, x, y)
        want = tuple(reference[(y * width + x) * 3 : (y * width + x) * 3 + 3])
        if (x, y) in either:
            if got not in (red, blue):
                bad.append((x, y, got, "red or blue"))
        elif any(abs(a - b) > 1 for a, b in zip(got, want)):
            bad.append((x, y, got, want))
if bad:
    sys.exit("%d pixels differ from the reference, the first %s" % (len(bad), bad[:5]))

# The GIF's frames: both colours show, and the colour changes about every
# 200 ms: over the sampled time no faster than every 100 ms and no slower
# than every 400 ms on average.
colours = []
for i in range(1, 41):
    colours.append(pixel(read_png("%s/frame-%d.png" % (folder, i)), 118, 18))
if set(colours) != {red, blue}:
    sys.exit("the GIF showed %s, not both frames" % sorted(set(colours)))
changes = sum(1 for a, b in zip(colours, colours[1:]) if a != b)
elapsed = end - start
if not (elapsed / 0.4 - 1 <= changes <= elapsed / 0.1 + 1):
    sys.exit("the GIF changed %d times in %.2f s" % (changes, elapsed))
PY

# An opaque pixel of the stored image, then a transparent one.
xdotool mousemove --window "$window" 15 75 click 1
sleep 0.3
xdotool mousemove --window "$window" 45 75 click 1

wait_for_exit "the clicks"

expected=$'ready png jpeg gif rle\nmouseUp image "stored"\nmouseUp card id 1002'
actual=$(cat "$work/out")
if [ "$actual" != "$expected" ] || [ "$status" -ne 0 ]; then
  echo "run_images_test.sh: expected \"$expected\" and status 0, got \"$actual\" and status $status" >&2
  cat "$work/err" >&2
  exit 1
fi
rm -rf "$work"
