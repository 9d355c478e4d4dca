// The bandwidth ceiling the whole-frame benchmarks compare with: a frame's bytes copied by
// `threads` OpenMP threads in 2 x threads row groups. Benchmarks that include it link OpenMP.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>

namespace krvbench {

inline void ParallelCopyRows(const void* from, void* to, size_t rowBytes, int rows, int threads) {
  const int groups = 2 * threads;
  auto* source = static_cast<const unsigned char*>(from);
  auto* target = static_cast<unsigned char*>(to);
#pragma omp parallel for num_threads(threads) schedule(dynamic)
  for (int g = 0; g < groups; ++g) {
    const size_t y0 = size_t(rows) * size_t(g) / size_t(groups), y1 = size_t(rows) * size_t(g + 1) / size_t(groups);
    std::memcpy(target + y0 * rowBytes, source + y0 * rowBytes, (y1 - y0) * rowBytes);
  }
  benchmark::DoNotOptimize(target);
}

}  // namespace krvbench
