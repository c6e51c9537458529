// bench-script-loops: four script loops run by the engine and the same
// loops in Tcl 8.6, side by side in one run (see script_side_by_side.h).
//
// This program has its own main: the times are of whole jobs, not of
// kernels, so Google Benchmark's repetitions are not used. Arguments (such
// as the ones scripts/run-benchmarks passes) are ignored.
#include "script_side_by_side.h"

namespace {

const ZnBenchScriptLoop kLoops[] = {
    {"add i to t, 10^6 times", "loopAdd",
     "global gCheck\n"
     "on loopAdd\n"
     "  put 0 into t\n"
     "  repeat with i = 1 to 1000000\n"
     "    add i to t\n"
     "  end repeat\n"
     "  put t into gCheck\n"
     "end loopAdd\n",
     "proc loopAdd {} {\n"
     "  set t 0\n"
     "  for {set i 1} {$i <= 1000000} {incr i} {set t [expr {$t + $i}]}\n"
     "  return $t\n"
     "}\n"},
    {"put i & \",\" after s, 2*10^5 times", "loopAppend",
     "global gCheck\n"
     "on loopAppend\n"
     "  put empty into s\n"
     "  repeat with i = 1 to 200000\n"
     "    put i & \",\" after s\n"
     "  end repeat\n"
     "  put s into gCheck\n"
     "end loopAppend\n",
     "proc loopAppend {} {\n"
     "  set s \"\"\n"
     "  for {set i 1} {$i <= 200000} {incr i} {append s \"$i,\"}\n"
     "  return $s\n"
     "}\n"},
    {"nested 1000 x 1000: x = i * j + 1, count x > 100", "loopNested",
     "global gCheck\n"
     "on loopNested\n"
     "  put 0 into n\n"
     "  repeat with i = 1 to 1000\n"
     "    repeat with j = 1 to 1000\n"
     "      put i * j + 1 into x\n"
     "      if x > 100 then add 1 to n\n"
     "    end repeat\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end loopNested\n",
     "proc loopNested {} {\n"
     "  set n 0\n"
     "  for {set i 1} {$i <= 1000} {incr i} {\n"
     "    for {set j 1} {$j <= 1000} {incr j} {\n"
     "      set x [expr {$i * $j + 1}]\n"
     "      if {$x > 100} {incr n}\n"
     "    }\n"
     "  }\n"
     "  return $n\n"
     "}\n"},
    {"t + max(abs(i - 500000), round(i / 3)), 10^6 times", "loopFunctions",
     "global gCheck\n"
     "on loopFunctions\n"
     "  put 0 into t\n"
     "  repeat with i = 1 to 1000000\n"
     "    put t + max(abs(i - 500000), round(i / 3)) into t\n"
     "  end repeat\n"
     "  put t into gCheck\n"
     "end loopFunctions\n",
     "proc loopFunctions {} {\n"
     "  set t 0\n"
     "  for {set i 1} {$i <= 1000000} {incr i} {\n"
     "    set t [expr {$t + max(abs($i - 500000), round($i / 3.0))}]\n"
     "  }\n"
     "  return $t\n"
     "}\n"},
};

}  // namespace

int main() {
  return ZnBenchRunScriptLoops("bench-script-loops", kLoops, sizeof kLoops / sizeof kLoops[0], 9);
}
