#!/bin/sh
# A process that is not of this elevator connects to the engine's socket
# before the helper does: it must be turned away, and whatever the engine
# sent it lands in intruder.bytes. Then the helper runs.
hex=${2#-elevated-slave}
here=$(dirname "$0")
( setsid socat -u ABSTRACT-CONNECT:kestrova-elevate-"$hex" CREATE:"$here"/intruder.bytes </dev/null >/dev/null 2>&1 & )
# socat makes the file once it has connected; on a loaded machine that can
# take a while (at most 10 s here).
tries=0
while [ ! -e "$here"/intruder.bytes ] && [ $tries -lt 50 ]; do
  sleep 0.2
  tries=$((tries + 1))
done
exec "$@"
