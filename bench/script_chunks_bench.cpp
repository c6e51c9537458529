// bench-script-chunks: text chunks run by the engine and the same jobs in
// Tcl 8.6, side by side in one run (see script_side_by_side.h):
// - every line of a 2*10^5-line text, against foreach over split;
// - "put x into item i of s" for a growing s, against setting element i
//   of the split text and joining it again (both are linear in s per put);
// - "word i of s" for i up to 2,000, against lindex;
// - word, line and item i of a 1 MB text for every i, against lindex of
//   the split text (the split is timed too). The engine remembers where
//   the last chunk of a text began, so each loop is linear in the text;
// - split of a 10 MB text by line into an array, against split into a list.
//
// This program has its own main: arguments are ignored.
#include "script_side_by_side.h"

namespace {

const ZnBenchScriptLoop kLoops[] = {
    {"repeat for each line of 2*10^5 lines", "eachLine",
     "global gCheck, gLines\n"
     "on makeLines\n"
     "  put empty into gLines\n"
     "  repeat with i = 1 to 200000\n"
     "    put \"line number \" & i & lf after gLines\n"
     "  end repeat\n"
     "end makeLines\n"
     "on eachLine\n"
     "  put 0 into n\n"
     "  repeat for each line l in gLines\n"
     "    add the number of chars of l to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end eachLine\n",
     "proc makeLines {} {\n"
     "  global gLines\n"
     "  set gLines \"\"\n"
     "  for {set i 1} {$i <= 200000} {incr i} {append gLines \"line number $i\\n\"}\n"
     "}\n"
     "proc eachLine {} {\n"
     "  global gLines\n"
     "  set n 0\n"
     "  foreach l [split $gLines \"\\n\"] {incr n [string length $l]}\n"
     "  return $n\n"
     "}\n",
     "makeLines"},
    {"put \"x\" into item i of s, i to 10^4", "putItems",
     "global gCheck\n"
     "on putItems\n"
     "  put empty into s\n"
     "  repeat with i = 1 to 10000\n"
     "    put \"x\" into item i of s\n"
     "  end repeat\n"
     "  put the number of chars of s into gCheck\n"
     "end putItems\n",
     "proc putItems {} {\n"
     "  set s \"\"\n"
     "  for {set i 1} {$i <= 10000} {incr i} {\n"
     "    set l [split $s \",\"]\n"
     "    while {[llength $l] < $i} {lappend l \"\"}\n"
     "    lset l [expr {$i - 1}] x\n"
     "    set s [join $l \",\"]\n"
     "  }\n"
     "  return [string length $s]\n"
     "}\n"},
    {"word i of s, i to 2,000", "wordAt",
     "global gCheck, gWords\n"
     "on makeWords\n"
     "  put empty into gWords\n"
     "  repeat with i = 1 to 2000\n"
     "    put \"w\" & i & space after gWords\n"
     "  end repeat\n"
     "end makeWords\n"
     "on wordAt\n"
     "  put 0 into n\n"
     "  repeat with i = 1 to 2000\n"
     "    add the number of chars of word i of gWords to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end wordAt\n",
     "proc makeWords {} {\n"
     "  global gWords\n"
     "  set gWords \"\"\n"
     "  for {set i 1} {$i <= 2000} {incr i} {append gWords \"w$i \"}\n"
     "}\n"
     "proc wordAt {} {\n"
     "  global gWords\n"
     "  set n 0\n"
     "  for {set i 0} {$i < 2000} {incr i} {incr n [string length [lindex $gWords $i]]}\n"
     "  return $n\n"
     "}\n",
     "makeWords"},
    {"word i of a 1 MB text, every i", "wordsOfText",
     "global gCheck, gText\n"
     "on makeWordText\n"
     "  put empty into gText\n"
     "  repeat with i = 1 to 140000\n"
     "    put \"w\" & i & space after gText\n"
     "  end repeat\n"
     "end makeWordText\n"
     "on wordsOfText\n"
     "  put 0 into n\n"
     "  repeat with i = 1 to the number of words of gText\n"
     "    add the number of chars of word i of gText to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end wordsOfText\n",
     "proc makeWordText {} {\n"
     "  global gText\n"
     "  set gText \"\"\n"
     "  for {set i 1} {$i <= 140000} {incr i} {append gText \"w$i \"}\n"
     "}\n"
     "proc wordsOfText {} {\n"
     "  global gText\n"
     "  set l [split $gText \" \"]\n"
     "  set n 0\n"
     "  set count [llength $l]\n"
     "  for {set i 0} {$i < $count} {incr i} {incr n [string length [lindex $l $i]]}\n"
     "  return $n\n"
     "}\n",
     "makeWordText"},
    {"line i of a 1 MB text, every i", "linesOfText",
     "global gCheck, gText\n"
     "on makeLineText\n"
     "  put empty into gText\n"
     "  repeat with i = 1 to 60000\n"
     "    put \"line number \" & i & lf after gText\n"
     "  end repeat\n"
     "end makeLineText\n"
     "on linesOfText\n"
     "  put 0 into n\n"
     "  repeat with i = 1 to the number of lines of gText\n"
     "    add the number of chars of line i of gText to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end linesOfText\n",
     "proc makeLineText {} {\n"
     "  global gText\n"
     "  set gText \"\"\n"
     "  for {set i 1} {$i <= 60000} {incr i} {append gText \"line number $i\\n\"}\n"
     "}\n"
     "proc linesOfText {} {\n"
     "  global gText\n"
     "  set l [split $gText \"\\n\"]\n"
     "  set n 0\n"
     "  set count [llength $l]\n"
     "  for {set i 0} {$i < $count} {incr i} {incr n [string length [lindex $l $i]]}\n"
     "  return $n\n"
     "}\n",
     "makeLineText"},
    {"item i of a 1 MB text, every i", "itemsOfText",
     "global gCheck, gText\n"
     "on makeItemText\n"
     "  put empty into gText\n"
     "  repeat with i = 1 to 95000\n"
     "    put \"item\" & i & comma after gText\n"
     "  end repeat\n"
     "end makeItemText\n"
     "on itemsOfText\n"
     "  put 0 into n\n"
     "  repeat with i = 1 to the number of items of gText\n"
     "    add the number of chars of item i of gText to n\n"
     "  end repeat\n"
     "  put n into gCheck\n"
     "end itemsOfText\n",
     "proc makeItemText {} {\n"
     "  global gText\n"
     "  set gText \"\"\n"
     "  for {set i 1} {$i <= 95000} {incr i} {append gText \"item$i,\"}\n"
     "}\n"
     "proc itemsOfText {} {\n"
     "  global gText\n"
     "  set l [split $gText \",\"]\n"
     "  set n 0\n"
     "  set count [llength $l]\n"
     "  for {set i 0} {$i < $count} {incr i} {incr n [string length [lindex $l $i]]}\n"
     "  return $n\n"
     "}\n",
     "makeItemText"},
    {"split of a 10 MB text by line", "splitLines",
     "global gCheck, gBig\n"
     "on makeBigText\n"
     "  put empty into gBig\n"
     "  repeat with i = 1 to 550000\n"
     "    put \"line number \" & i & lf after gBig\n"
     "  end repeat\n"
     "  delete the last char of gBig\n"
     "end makeBigText\n"
     "on splitLines\n"
     "  put gBig into t\n"
     "  split t by lf\n"
     "  put the number of elements of t into gCheck\n"
     "end splitLines\n",
     "proc makeBigText {} {\n"
     "  global gBig\n"
     "  set gBig \"\"\n"
     "  for {set i 1} {$i <= 550000} {incr i} {append gBig \"line number $i\\n\"}\n"
     "  set gBig [string range $gBig 0 end-1]\n"
     "}\n"
     "proc splitLines {} {\n"
     "  global gBig\n"
     "  set l [split $gBig \"\\n\"]\n"
     "  return [llength $l]\n"
     "}\n",
     "makeBigText"},
};

}  // namespace

int main() {
  return ZnBenchRunScriptLoops("bench-script-chunks", kLoops, sizeof kLoops / sizeof kLoops[0], 5);
}
