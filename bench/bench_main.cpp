// main() of every benchmark program: the foundation is started once before
// the registered benchmarks run and stopped after them.
#include <cstdio>

#include "bench_main.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!ZnInitialize()) {
    std::fprintf(stderr, "benchmark: the foundation did not start\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ZnFinalize();
  return 0;
}
