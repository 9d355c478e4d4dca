// The clear the render entry gives every output before the filter draws, on a 3840 x 2160
// float frame through the job queue, against a 16-thread memcpy of the frame's bytes (the
// bandwidth a clear could reach).
#include <benchmark/benchmark.h>

#include "image/PixWorld.h"
#include "shell/render/OutputClear.h"
#include "support/ParallelCopy.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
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
    krvbench::ParallelCopyRows(from.GetBaseAddress(), to.GetBaseAddress(), size_t(from.GetRowBytes()), kHeight,
                               kThreads);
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
