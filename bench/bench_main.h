// What every benchmark program includes. main() comes from bench_main.cpp
// (the bench-main library): it starts the foundation before the benchmarks
// run and stops it after, so a benchmark file only registers benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include "foundation/foundation.h"
