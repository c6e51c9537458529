#!/bin/sh
# An elevator that runs the helper as the same user, without a prompt.
exec "$@"
