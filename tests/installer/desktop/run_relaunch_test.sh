#!/usr/bin/env bash
# One running instance of an installer whose main stack handles "relaunch":
# packed by kestrova-pack and started in windows on the display that
# DISPLAY names, with a lock folder of the test's own (XDG_RUNTIME_DIR).
#   - a second start hands its words to the first, which hears "relaunch"
#     with them, and ends with status 0 without starting;
#   - with handlers that pass, the second starts and a third is offered to
#     both before it starts;
#   - the lock of a killed instance is removed by the next start, which
#     starts; a lock file shorter than a record is left alone.
#
#   run_relaunch_test.sh PACKER PROGRAM STACK WORK
set -euo pipefail
packer=$1
program=$2
stack=$3
work=$4

rm -rf "$work"
mkdir -p "$work/payload" "$work/runtime" "$work/logs"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
locks=$work/runtime/._Kestrova_.
echo "nothing to install" >"$work/payload/readme.txt"
"$packer" build -o "$work/installer" --main "$stack" --payload "$work/payload" >/dev/null

pids=()
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_all EXIT

fail() {
  echo "run_relaunch_test.sh: $*" >&2
  for log in "$work"/logs/*; do echo "--- $log" >&2; cat "$log" >&2; done
  exit 1
}

# start NAME MODE [WORD ...]: an instance in the background; $started is its pid.
start() {
  local name=$1
  "$work/installer" "$work/logs" "$@" >"$work/logs/$name.out" 2>"$work/logs/$name.err" &
  started=$!
  pids+=("$started")
}

# has_line NAME TEXT: whether NAME.log has the line (the engine writes its
# text files with CR LF).
has_line() { [ -e "$work/logs/$1.log" ] && tr -d '\r' <"$work/logs/$1.log" | grep -qxF "$2"; }

# wait_for_line NAME TEXT: up to 20 seconds for the line in NAME.log.
wait_for_line() {
  for _ in $(seq 400); do
    has_line "$1" "$2" && return 0
    sleep 0.05
  done
  fail "$1 never wrote \"$2\""
}

# run_to_end NAME MODE [WORD ...]: a start in the foreground; $status is
# its exit status.
run_to_end() {
  local name=$1
  status=0
  timeout 30 "$work/installer" "$work/logs" "$@" >"$work/logs/$name.out" 2>"$work/logs/$name.err" || status=$?
}

lock_count() { find "$locks" -maxdepth 1 -name '._*.pid' | wc -l; }

# A second start is taken by the first.
start first keep
first=$started
wait_for_line first startUp
[ "$(lock_count)" -eq 1 ] || fail "the first instance wrote no lock file"
run_to_end second keep "two words" 'C:\dir\file.txt' ""
[ "$status" -eq 0 ] || fail "the second start ended with $status, not 0"
wait_for_line first "relaunch [$work/logs] [second] [keep] [two words] [C:/dir/file.txt]"
[ ! -e "$work/logs/second.log" ] || fail "the second start ran its scripts"
[ "$(lock_count)" -eq 1 ] || fail "the second start left a lock file"
kill "$first"
wait "$first" 2>/dev/null || true

# Handlers that pass: each start starts, and a third is offered to both.
start A pass
wait_for_line A startUp
start B pass
wait_for_line B startUp
has_line A "relaunch [$work/logs] [B] [pass]" || fail "A was not offered B's start"
start C behind
wait_for_line C startUp
has_line A "relaunch [$work/logs] [C] [behind]" || fail "A was not offered C's start"
has_line B "relaunch [$work/logs] [C] [behind]" || fail "B was not offered C's start"
[ "$(lock_count)" -ge 3 ] || fail "three running instances hold fewer than three lock files"
# C keeps it behind: a fourth start ends at once.
run_to_end D keep
[ "$status" -eq 0 ] || fail "the start that C took ended with $status"
wait_for_line C "relaunch [$work/logs] [D] [keep]"
stop_all
pids=()

# A killed instance's lock is ignored and removed; a short one stays.
start killed keep
killed=$started
wait_for_line killed startUp
killed_lock=$(find "$locks" -maxdepth 1 -name "._*_$(printf '%08x' "$killed").pid")
[ -n "$killed_lock" ] || fail "no lock file names the instance"
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
short_lock=${killed_lock%_*.pid}_fffffff0.pid
printf 'short' >"$short_lock"
start after keep
wait_for_line after startUp
[ ! -e "$killed_lock" ] || fail "the killed instance's lock file is still there"
[ "$(stat -c %s "$short_lock")" -eq 5 ] || fail "the short lock file was changed or removed"
grep -q relaunch "$work/logs/killed.log" && fail "the killed instance heard a relaunch"
stop_all
pids=()
trap - EXIT
rm -rf "$work"
