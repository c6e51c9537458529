#!/bin/sh
# An installer made by kestrova-pack writes registry values in one run and
# reads them back in a second one (one value of every type), from the
# current user's store.
#
#   run_registry_test.sh PACKER PROGRAM FOLDER
set -eu
packer=$1
program=$2
folder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$packer" build -o "$work/installer" --engine "$program" --main "$folder/main.kscript" >/dev/null
export XDG_CONFIG_HOME="$work/config"
# Standard error is shown on a failure only (the sanitizer build writes its
# notes there).
first=$(cd "$work" && timeout 60 ./installer -u write 2>"$work/stderr-1")
second=$(cd "$work" && timeout 60 ./installer -u read 2>"$work/stderr-2")
expected_first='true true true true true
true true true true true true true true true true true'
# A value of type none has no bytes, so it reads as no value of no type; a
# link keeps its terminating zero.
expected_second='Name: Widget string
Version: 1.2 string
Flags: abcd dword
Files: a|b| multisz
Bytes: bin binary
Little: wxyz dword
Big: 1234 dwordbigendian
Path: %HOME%/x expandsz
Link: target| link
Nothing:  
Resources: res resourcelist
Quad: 12345678 qword
QuadLittle: abcdefgh qword
Plain: text string
Odd: other string
subkeys: Options
can delete: true
deleted: true
after: [] bad key'
status=0
if [ "$first" != "$expected_first" ]; then printf 'first run:\n%s\n' "$first"; cat "$work/stderr-1"; status=1; fi
if [ "$second" != "$expected_second" ]; then printf 'second run:\n%s\n' "$second"; cat "$work/stderr-2"; status=1; fi
if [ ! -f "$work/config/kestrova/registry/HKEY_CURRENT_USER" ]; then echo "no store file"; status=1; fi
exit $status
