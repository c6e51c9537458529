// The side-by-side runs of the script benchmarks: the same job as a script
// handler run by the engine (the script parsed, then its handler run, as
// run-handler does) and as a Tcl 8.6 proc (tclsh, each proc compiled to
// bytecode), both on one processor, round after round, the fastest run of
// each side counting. Prints both times, the ratio engine/Tcl and each
// side's result as a check. Nothing is asserted about the times.
#pragma once

#include <cstddef>

struct ZnBenchScriptLoop {
  const char* title;
  // The engine's handler, which leaves its result in the global gCheck.
  const char* handler;
  const char* script;
  // The Tcl proc of the same name and work; it returns the result.
  const char* tcl;
  // Optional: a handler of the same script and a Tcl proc of the same name
  // that prepare the data before the timed run (not timed).
  const char* setup = nullptr;
};

// Starts the libraries, runs the loops side by side and prints the table;
// the exit status (1 when a loop failed or tclsh did not run).
int ZnBenchRunScriptLoops(const char* program, const ZnBenchScriptLoop* loops, size_t count, int rounds);
