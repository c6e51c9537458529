#!/bin/sh
# A process that is not of this elevator connects to the engine's socket
# before the helper does: it must be turned away, and whatever the engine
# sent it lands in intruder.bytes. Then the helper runs.
hex=${2#-elevated-slave}
here=$(dirname "$0")
( setsid socat -u ABSTRACT-CONNECT:kestrova-elevate-"$hex" CREATE:"$here"/intruder.bytes </dev/null >/dev/null 2>&1 & )
sleep 1
exec "$@"
