// bench-script-strings: the Strings module's searches, replacements,
// filters and formats run by the engine and the same jobs in Tcl 8.6, side
// by side in one run (see script_side_by_side.h):
// - offset of a needle near the end of a 1 MB text, 100 times, against
//   string first;
// - replace of a 1-character needle in a 1 MB text, 10 times, against
//   string map;
// - filter of 10^5 lines with a wildcard, 10 times, against lsearch -glob
//   over the split text, joined again;
// - format("%05d", i) for i to 10^5, against format.
//
// This program has its own main: arguments are ignored.
#include "script_side_by_side.h"

namespace {

// The 1 MB text of the first two jobs: 10^5 lines of ten characters, then
// the needle of the offset job.
#define ZN_BENCH_MAKE_TEXT                              \
  "on makeText\n"                                       \
  "  put empty into gText\n"                            \
  "  repeat with i = 1 to 100000\n"                     \
  "    put \"abcdefghi\" & lf after gText\n"            \
  "  end repeat\n"                                      \
  "  put \"zz\" after gText\n"                          \
  "end makeText\n"
#define ZN_BENCH_TCL_MAKE_TEXT                                                   \
  "proc makeText {} {\n"                                                         \
  "  global gText\n"                                                             \
  "  set gText \"\"\n"                                                           \
  "  for {set i 1} {$i <= 100000} {incr i} {append gText \"abcdefghi\\n\"}\n"    \
  "  append gText zz\n"                                                          \
  "}\n"

const ZnBenchScriptLoop kLoops[] = {
    {"offset(\"zz\", 1 MB text), 100 times", "offsetText",
     "global gCheck, gText\n" ZN_BENCH_MAKE_TEXT
     "on offsetText\n"
     "  put 0 into n\n"
     "  repeat 100 times\n"
     "    add offset(\"zz\", gText) to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end offsetText\n",
     "global gText\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc offsetText {} {\n"
     "  global gText\n"
     "  set n 0\n"
     "  for {set i 0} {$i < 100} {incr i} {incr n [expr {[string first zz $gText] + 1}]}\n"
     "  return $n\n"
     "}\n",
     "makeText"},
    {"replace \"a\" with \"xy\" in 1 MB text, 10 times", "replaceInText",
     "global gCheck, gText\n" ZN_BENCH_MAKE_TEXT
     "on replaceInText\n"
     "  put 0 into n\n"
     "  repeat 10 times\n"
     "    put gText into t\n"
     "    replace \"a\" with \"xy\" in t\n"
     "    add the number of chars of t to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end replaceInText\n",
     "global gText\n" ZN_BENCH_TCL_MAKE_TEXT
     "proc replaceInText {} {\n"
     "  global gText\n"
     "  set n 0\n"
     "  for {set i 0} {$i < 10} {incr i} {\n"
     "    set t [string map {a xy} $gText]\n"
     "    incr n [string length $t]\n"
     "  }\n"
     "  return $n\n"
     "}\n",
     "makeText"},
    {"filter 10^5 lines with \"*7?\", 10 times", "filterLines",
     "global gCheck, gLines\n"
     "on makeLines\n"
     "  put empty into gLines\n"
     "  repeat with i = 1 to 100000\n"
     "    put \"line number \" & i & lf after gLines\n"
     "  end repeat\n"
     "  put \"last\" after gLines\n"
     "end makeLines\n"
     "on filterLines\n"
     "  put 0 into n\n"
     "  repeat 10 times\n"
     "    put gLines into t\n"
     "    filter t with \"*7?\"\n"
     "    add the number of chars of t to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end filterLines\n",
     "proc makeLines {} {\n"
     "  global gLines\n"
     "  set gLines \"\"\n"
     "  for {set i 1} {$i <= 100000} {incr i} {append gLines \"line number $i\\n\"}\n"
     "  append gLines last\n"
     "}\n"
     "proc filterLines {} {\n"
     "  global gLines\n"
     "  set n 0\n"
     "  for {set i 0} {$i < 10} {incr i} {\n"
     "    set t [join [lsearch -all -inline -glob [split $gLines \"\\n\"] {*7?}] \"\\n\"]\n"
     "    incr n [string length $t]\n"
     "  }\n"
     "  return $n\n"
     "}\n",
     "makeLines"},
    {"format(\"%05d\", i), i to 10^5", "formatNumbers",
     "global gCheck\n"
     "on formatNumbers\n"
     "  put 0 into n\n"
     "  repeat with i = 1 to 100000\n"
     "    put format(\"%05d\", i) into s\n"
     "    add the number of chars of s to n\n"
     "  end repeat\n"
     "  put n && s into gCheck\n"
     "end formatNumbers\n",
     "proc formatNumbers {} {\n"
     "  set n 0\n"
     "  for {set i 1} {$i <= 100000} {incr i} {\n"
     "    set s [format %05d $i]\n"
     "    incr n [string length $s]\n"
     "  }\n"
     "  return \"$n $s\"\n"
     "}\n"},
};

}  // namespace

int main() {
  return ZnBenchRunScriptLoops("bench-script-strings", kLoops, sizeof kLoops / sizeof kLoops[0], 5);
}
