# What the window tests share: the packed installer started in the
# background (its output in $work/out and $work/err, stopped when the test
# ends) and its window found by its title. Sourced by the run_*_test.sh
# scripts, which set $work first.

# start_installer [ARGUMENT...]: runs "$work/installer" with the arguments;
# its process id is in $installer.
start_installer() {
  "$work/installer" "$@" >"$work/out" 2>"$work/err" &
  installer=$!
  trap stop_installer EXIT
}

stop_installer() {
  kill "$installer" 2>/dev/null || true
  wait "$installer" 2>/dev/null || true
}

# find_window TITLE: sets $window to the id of the shown window of that title,
# waiting up to 20 seconds for it; fails the test when none appears.
find_window() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
  if [ -z "$window" ]; then
    echo "$(basename "$0"): no window named \"$1\" appeared" >&2
    cat "$work/err" >&2
    exit 1
  fi
}

# wait_for_exit EVENT: waits up to 10 seconds for the installer to end after
# EVENT (failing the test when it does not) and sets $status to its exit
# status.
wait_for_exit() {
  for _ in $(seq 200); do
    kill -0 "$installer" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$installer" 2>/dev/null; then
    echo "$(basename "$0"): the installer did not end within 10 seconds of $1" >&2
    cat "$work/out" "$work/err" >&2
    exit 1
  fi
  status=0
  wait "$installer" || status=$?
  trap - EXIT
}

# wait_for_ready: waits up to 20 seconds for the stack's "ready" line in
# $work/out (its scripts have run), then gives the engine time to take its
# window's first events (under the sanitizer on a loaded machine a click
# sent at once can come before the window takes input); fails the test
# when the line does not come.
wait_for_ready() {
  for _ in $(seq 400); do
    grep -q "^ready" "$work/out" && break
    sleep 0.05
  done
  if ! grep -q "^ready" "$work/out"; then
    echo "$(basename "$0"): the stack did not say it was ready within 20 seconds" >&2
    cat "$work/out" "$work/err" >&2
    exit 1
  fi
  sleep 1.5
}
