// bench-script-filters: the bulk jobs of the Arrays and Filters modules run
// by the engine and the same jobs in Tcl 8.6, side by side in one run (see
// script_side_by_side.h), over a text of about 10 MB (700,000 numbered
// lines, made before each run and not timed):
// - split by line into an array, against split and a loop that keys the
//   lines 1, 2, ... in a Tcl array;
// - combine that array back by line (keys in string order), against lsort
//   of the array's names and join;
// - base64Encode and base64Decode, against binary encode base64 (lines of
//   72 characters) and binary decode base64;
// - compress and decompress, against zlib gzip and zlib gunzip.
//
// This program has its own main: arguments are ignored.
#include "script_side_by_side.h"

namespace {

// The lines that build the text into gText. The setup handlers repeat them
// rather than call makeText: the runner runs a handler outside any object,
// where a call to another handler has no message path to travel.
#define ZN_BENCH_BUILD_TEXT                                     \
  "  put empty into gText\n"                                    \
  "  repeat with i = 1 to 700000\n"                             \
  "    put i & \":\" & (i * 7919 mod 1000003) & lf after gText\n" \
  "  end repeat\n"                                              \
  "  put char 1 to -2 of gText into gText\n"
#define ZN_BENCH_MAKE_TEXT "on makeText\n" ZN_BENCH_BUILD_TEXT "end makeText\n"
#define ZN_BENCH_TCL_MAKE_TEXT                                                     \
  "proc makeText {} {\n"                                                           \
  "  global gText\n"                                                               \
  "  set gText \"\"\n"                                                             \
  "  for {set i 1} {$i <= 700000} {incr i} {append gText \"$i:[expr {$i * 7919 % 1000003}]\\n\"}\n" \
  "  set gText [string range $gText 0 end-1]\n"                                    \
  "}\n"

const ZnBenchScriptLoop kLoops[] = {
    {"split 10 MB by line into an array", "splitText",
     "global gCheck, gText\n" ZN_BENCH_MAKE_TEXT
     "on splitText\n"
     "  put gText into t\n"
     "  split t by return\n"
     "  put t[1] && t[700000] into gCheck\n"
     "end splitText\n",
     "global gText\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc splitText {} {\n"
     "  global gText\n"
     "  set i 0\n"
     "  foreach line [split $gText \"\\n\"] {set a([incr i]) $line}\n"
     "  return \"$a(1) $a(700000)\"\n"
     "}\n",
     "makeText"},
    {"combine the array back by line", "combineArray",
     "global gCheck, gText, gArray\n"
     "on makeArray\n" ZN_BENCH_BUILD_TEXT
     "  put gText into gArray\n"
     "  split gArray by return\n"
     "end makeArray\n"
     "on combineArray\n"
     "  put gArray into a\n"
     "  combine a by row\n"
     "  put the number of chars of a && line 2 of a into gCheck\n"
     "end combineArray\n",
     "global gText gArray\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc makeArray {} {\n"
     "  global gText gArray\n"
     "  makeText\n"
     "  set i 0\n"
     "  foreach line [split $gText \"\\n\"] {set gArray([incr i]) $line}\n"
     "}\n"
     "proc combineArray {} {\n"
     "  global gArray\n"
     "  set l {}\n"
     "  foreach k [lsort [array names gArray]] {lappend l $gArray($k)}\n"
     "  set t [join $l \"\\n\"]\n"
     "  return \"[string length $t] [lindex $l 1]\"\n"
     "}\n",
     "makeArray"},
    {"base64Encode of 10 MB", "encodeText",
     "global gCheck, gText\n" ZN_BENCH_MAKE_TEXT
     "on encodeText\n"
     "  put base64Encode(gText) into t\n"
     "  put the number of chars of t && char 1 to 8 of t into gCheck\n"
     "end encodeText\n",
     "global gText\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc encodeText {} {\n"
     "  global gText\n"
     "  set t [binary encode base64 -maxlen 72 -wrapchar \"\\n\" $gText]\n"
     "  return \"[string length $t] [string range $t 0 7]\"\n"
     "}\n",
     "makeText"},
    {"base64Decode of its 13.5 MB", "decodeText",
     "global gCheck, gText, gEncoded\n"
     "on makeEncoded\n" ZN_BENCH_BUILD_TEXT
     "  put base64Encode(gText) into gEncoded\n"
     "end makeEncoded\n"
     "on decodeText\n"
     "  put base64Decode(gEncoded) into t\n"
     "  put the number of bytes of t && byte 1 to 6 of t into gCheck\n"
     "end decodeText\n",
     "global gText gEncoded\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc makeEncoded {} {\n"
     "  global gText gEncoded\n"
     "  makeText\n"
     "  set gEncoded [binary encode base64 -maxlen 72 -wrapchar \"\\n\" $gText]\n"
     "}\n"
     "proc decodeText {} {\n"
     "  global gEncoded\n"
     "  set t [binary decode base64 $gEncoded]\n"
     "  return \"[string length $t] [string range $t 0 5]\"\n"
     "}\n",
     "makeEncoded"},
    {"compress 10 MB", "compressText",
     "global gCheck, gText\n" ZN_BENCH_MAKE_TEXT
     "on compressText\n"
     "  put compress(gText) into t\n"
     "  put the number of bytes of t into gCheck\n"
     "end compressText\n",
     "global gText\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc compressText {} {\n"
     "  global gText\n"
     "  return [string length [zlib gzip $gText]]\n"
     "}\n",
     "makeText"},
    {"decompress it", "decompressText",
     "global gCheck, gText, gPacked\n"
     "on makePacked\n" ZN_BENCH_BUILD_TEXT
     "  put compress(gText) into gPacked\n"
     "end makePacked\n"
     "on decompressText\n"
     "  put decompress(gPacked) into t\n"
     "  put the number of bytes of t && byte 1 to 6 of t into gCheck\n"
     "end decompressText\n",
     "global gText gPacked\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc makePacked {} {\n"
     "  global gText gPacked\n"
     "  makeText\n"
     "  set gPacked [zlib gzip $gText]\n"
     "}\n"
     "proc decompressText {} {\n"
     "  global gPacked\n"
     "  set t [zlib gunzip $gPacked]\n"
     "  return \"[string length $t] [string range $t 0 5]\"\n"
     "}\n",
     "makePacked"},
};

}  // namespace

int main() {
  return ZnBenchRunScriptLoops("bench-script-filters", kLoops, sizeof kLoops / sizeof kLoops[0], 3);
}
