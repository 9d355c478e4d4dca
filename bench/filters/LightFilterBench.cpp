// The light renderers. Each source registers its comparisons as benchmarks
// run once (each prints its own ratio line); this file only runs them.
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
