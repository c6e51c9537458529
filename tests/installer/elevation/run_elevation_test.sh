#!/bin/sh
# An installer made by kestrova-pack, run as an unprivileged user (nobody),
# opens an elevated process through each test elevator: one that runs the
# helper as that user, one that refuses, one that lets another process
# reach the engine's socket first, and none at all.
#
#   run_elevation_test.sh PACKER PROGRAM FOLDER
set -eu
packer=$1
program=$2
folder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
"$packer" build -o "$work/installer" --engine "$program" --main "$folder/main.kscript" >/dev/null
cp "$folder"/*_elevator.sh "$work/"
chmod 755 "$work"/*_elevator.sh
# The intruder's record is the unprivileged user's to write.
chown 65534:65534 "$work"

failed=0
run() {
  name=$1
  elevator=$2
  expected=$3
  # Standard error is shown on a failure only (the sanitizer build writes
  # its notes there).
  actual=$(cd "$work" && KESTROVA_ELEVATOR="$elevator" timeout 60 \
             setpriv --reuid=65534 --regid=65534 --clear-groups ./installer -u 2>"$work/stderr") || true
  if [ "$actual" != "$expected" ]; then
    printf 'case %s: expected\n%s\ngot\n%s\n' "$name" "$expected" "$actual"
    cat "$work/stderr"
    failed=1
  fi
}

run same-user "$work/same_user_elevator.sh" 'open: []
output: [65534]'
run refused "$work/refusing_elevator.sh" 'open: [access denied]
output: []'
run intruder "$work/intruding_elevator.sh" 'open: []
output: [65534]'
if [ ! -e "$work/intruder.bytes" ]; then
  echo "case intruder: the other process never connected"
  failed=1
elif [ -s "$work/intruder.bytes" ]; then
  echo "case intruder: the engine spoke to the other process"
  failed=1
fi
run no-elevator "$work/no_such_elevator" 'open: [not opened]
output: []'
exit $failed
