// bench-script-sort: the sort command run by the engine and the same jobs
// in Tcl 8.6, side by side in one run (see script_side_by_side.h): 10^5
// pseudo-random lines, made the same way on both sides (the minimal
// standard generator, exact in doubles), sorted
// - as text, against lsort over the split text, joined again;
// - as numbers, against lsort -real.
// The lines are made before the timed run; each run copies them first.
//
// This program has its own main: arguments are ignored.
#include "script_side_by_side.h"

namespace {

// 10^5 lines: "w" and the generator's number for the text job, the number
// divided by 1000 for the numeric one.
#define ZN_BENCH_MAKE_LINES(prefix, expression)               \
  "on makeLines\n"                                             \
  "  put empty into gLines\n"                                  \
  "  put 42 into x\n"                                          \
  "  repeat with i = 1 to 100000\n"                            \
  "    put (x * 16807) mod 2147483647 into x\n"                \
  "    put " prefix " & " expression " & lf after gLines\n"    \
  "  end repeat\n"                                             \
  "  delete the last char of gLines\n"                         \
  "end makeLines\n"
#define ZN_BENCH_TCL_MAKE_LINES(prefix, expression)                                    \
  "proc makeLines {} {\n"                                                               \
  "  global gLines\n"                                                                   \
  "  set lines {}\n"                                                                    \
  "  set x 42\n"                                                                        \
  "  for {set i 1} {$i <= 100000} {incr i} {\n"                                         \
  "    set x [expr {($x * 16807) % 2147483647}]\n"                                      \
  "    lappend lines " prefix expression "\n"                                           \
  "  }\n"                                                                               \
  "  set gLines [join $lines \\n]\n"                                                    \
  "}\n"

// The sorted lines' count, first and last line.
#define ZN_BENCH_CHECK                                                                        \
  "  put the number of lines of t && line 1 of t && line -1 of t into gCheck\n"
#define ZN_BENCH_TCL_CHECK                                                                    \
  "  return \"[llength $sorted] [lindex $sorted 0] [lindex $sorted end]\"\n"

const ZnBenchScriptLoop kLoops[] = {
    {"sort 10^5 lines as text", "sortText",
     "global gCheck, gLines\n" ZN_BENCH_MAKE_LINES("\"w\"", "x")
     "on sortText\n"
     "  put gLines into t\n"
     "  sort lines of t\n"
     ZN_BENCH_CHECK
     "end sortText\n",
     "global gLines\n" ZN_BENCH_TCL_MAKE_LINES("w", "$x")
     "proc sortText {} {\n"
     "  global gLines\n"
     "  set t [join [lsort [split $gLines \\n]] \\n]\n"
     "  set sorted [split $t \\n]\n"
     ZN_BENCH_TCL_CHECK
     "}\n",
     "makeLines"},
    {"sort 10^5 lines as numbers", "sortNumbers",
     "global gCheck, gLines\n" ZN_BENCH_MAKE_LINES("empty", "x / 1000")
     "on sortNumbers\n"
     "  put gLines into t\n"
     "  sort lines of t numeric\n"
     ZN_BENCH_CHECK
     "end sortNumbers\n",
     "global gLines\n" ZN_BENCH_TCL_MAKE_LINES("", "[expr {$x / 1000.0}]")
     "proc sortNumbers {} {\n"
     "  global gLines\n"
     "  set t [join [lsort -real [split $gLines \\n]] \\n]\n"
     "  set sorted [split $t \\n]\n"
     ZN_BENCH_TCL_CHECK
     "}\n",
     "makeLines"},
};

}  // namespace

int main() { return ZnBenchRunScriptLoops("bench-script-sort", kLoops, sizeof kLoops / sizeof kLoops[0], 5); }
