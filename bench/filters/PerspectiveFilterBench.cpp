// The perspective filters' whole renders at best quality and 16 workers on an opaque
// 3840 x 2160 RGBA float frame, against OpenCV on 16 threads in the same run. Each filter's
// case registers itself with the benchmark library from its own file; this file holds the
// program's main.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
