// The clear the render entry gives every output before the filter draws, on a 3840 x 2160
// float frame through the job queue, against a 16-thread memcpy of the frame's bytes (the
// bandwidth a clear could reach).
#include <benchmark/benchmark.h>

#include <cstring>

#include "image/PixWorld.h"
#include "shell/render/OutputClear.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
constexpr int kGroups = 2 * kThreads;
constexpr int kRounds = 15;  // best of: the machine is shared

struct Frames {
  PixWorld output{kWidth, kHeight};
  PixWorld from{kWidth, kHeight};
  PixWorld to{kWidth, kHeight};

  void Clear() {
    ClearToTransparent(output);
    benchmark::DoNotOptimize(output.GetBaseAddress());
  }

  void Memcpy() {
    const size_t rowBytes = size_t(from.GetRowBytes());
    auto* source = static_cast<const unsigned char*>(from.GetBaseAddress());
    auto* target = static_cast<unsigned char*>(to.GetBaseAddress());
#pragma omp parallel for num_threads(kThreads) schedule(dynamic)
    for (int g = 0; g < kGroups; ++g) {
      const size_t y0 = size_t(kHeight) * g / kGroups, y1 = size_t(kHeight) * (g + 1) / kGroups;
      std::memcpy(target + y0 * rowBytes, source + y0 * rowBytes, (y1 - y0) * rowBytes);
    }
    benchmark::DoNotOptimize(target);
  }
};

Frames& TheFrames() {
  static Frames frames;
  return frames;
}

void BM_OutputClear(benchmark::State& state) {
  Frames& f = TheFrames();
  for (auto _ : state) f.Clear();
}
BENCHMARK(BM_OutputClear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Compare(benchmark::State& state) {
  Frames& f = TheFrames();
  for (auto _ : state) {
    krvbench::CompareTimes("render_entry_clear_float_t16_vs_memcpy_t16", [&] { f.Clear(); }, [&] { f.Memcpy(); },
                           kRounds);
  }
}
BENCHMARK(BM_Compare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
