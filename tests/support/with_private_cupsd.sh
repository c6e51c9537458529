#!/usr/bin/env bash
# Runs a command against a CUPS scheduler of its own: a cupsd started in the
# foreground with its configuration, spool, cache, state, logs and local
# socket in a folder under TMPDIR (never the system's), listening on no
# network port. One queue, "kestrova-pdf", prints through CUPS's PDF filter
# (pdftopdf, which makes the copies and collates them) into the file
# TMPDIR/printed.pdf. The command sees the scheduler through CUPS_SERVER;
# the scheduler is stopped by its pid when the command ends, and the
# command's exit status is the harness's.
#
# cupsd, lpadmin and the PDF printer's PPD come from scripts/install-deps:
# when one is missing, or the scheduler does not start, the harness fails
# (it never skips).
#
#   with_private_cupsd.sh COMMAND [ARGUMENTS...]
set -u

fail() {
  echo "with_private_cupsd: $*" >&2
  exit 1
}

work="${TMPDIR:-}"
[ -n "$work" ] && [ -d "$work" ] || fail "TMPDIR names no folder"
cupsd_program=$(command -v cupsd || echo /usr/sbin/cupsd)
lpadmin_program=$(command -v lpadmin || echo /usr/sbin/lpadmin)
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -x "$cupsd_program" ] || fail "cupsd is missing (scripts/install-deps installs cups-daemon)"
[ -x "$lpadmin_program" ] || fail "lpadmin is missing (scripts/install-deps installs cups-client)"
[ -r "$ppd" ] || fail "$ppd is missing (scripts/install-deps installs cups-filters)"

root="$work/cupsd"
rm -rf "$root"
mkdir -p "$root/spool/tmp" "$root/cache" "$root/state" "$root/log" || fail "cannot make $root"
socket="$root/cups.sock"
# A local socket's path has room for 107 bytes.
[ ${#socket} -le 107 ] || fail "the socket path $socket is too long for a local socket"

cat > "$root/cupsd.conf" <<EOF
Listen $socket
LogLevel info
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

{
  echo "ServerRoot $root"
  echo "RequestRoot $root/spool"
  echo "TempDir $root/spool/tmp"
  echo "CacheDir $root/cache"
  echo "StateDir $root/state"
  echo "AccessLog $root/log/access_log"
  echo "ErrorLog $root/log/error_log"
  echo "PageLog $root/log/page_log"
  echo "Printcap $root/printcap"
  echo "FileDevice Yes"
  # Without root the scheduler and its filters run as the caller.
  if [ "$(id -u)" -ne 0 ]; then
    echo "User $(id -un)"
    echo "Group $(id -gn)"
  fi
} > "$root/cups-files.conf"

"$cupsd_program" -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" > "$root/log/cupsd.out" 2>&1 &
cupsd_pid=$!

stop_cupsd() {
  if [ -n "${cupsd_pid:-}" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
    cupsd_pid=""
  fi
}
trap stop_cupsd EXIT
trap 'exit 143' TERM INT

show_logs() {
  cat "$root/log/cupsd.out" "$root/log/error_log" 2>/dev/null | tail -n 40 >&2
}

# The scheduler is ready once its socket exists (up to 20 seconds).
for _ in $(seq 1 200); do
  [ -S "$socket" ] && break
  if ! kill -0 "$cupsd_pid" 2>/dev/null; then
    show_logs
    cupsd_pid=""
    fail "cupsd ended before it listened"
  fi
  sleep 0.1
done
if [ ! -S "$socket" ]; then
  show_logs
  fail "cupsd did not listen on $socket"
fi

export CUPS_SERVER="$socket"
if ! "$lpadmin_program" -p kestrova-pdf -E -v "file://$work/printed.pdf" -P "$ppd" > "$root/log/lpadmin.out" 2>&1; then
  cat "$root/log/lpadmin.out" >&2
  show_logs
  fail "lpadmin could not add the queue"
fi

"$@"
status=$?
if [ "$status" -ne 0 ]; then show_logs; fi
stop_cupsd
exit "$status"
