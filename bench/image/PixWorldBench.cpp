// Fill, copy and duplicate of a 3840 x 2160 world on the calling thread, against memcpy of
// the same bytes on one thread.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "support/Ratio.h"

namespace {
// Times three PixWorld operations against a plain memcpy, all on one shared set of buffers. main
// first builds that set and calls the ratio comparisons directly, then runs the registered
// benchmarks, so a benchmark filter on the command line affects only the second part.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

#if defined(KRV_BUILD_FLOAT)
const char* kDepthName = "float";
#elif defined(KRV_BUILD_8BIT)
const char* kDepthName = "8bit";
#else
const char* kDepthName = "16bit";
#endif

struct Frames {
  PixWorld a{kWidth, kHeight};
  PixWorld b{kWidth, kHeight};
  // Members initialise in declaration order: the byte count needs a, and the two vectors need the
  // count. It goes by row stride, so memcpy moves any row padding too.
  size_t bytes = size_t(a.GetRowBytes()) * kHeight;
  std::vector<unsigned char> from = std::vector<unsigned char>(bytes, 1);
  std::vector<unsigned char> to = std::vector<unsigned char>(bytes, 2);
  Pix colour = Pix::Black;

  void Fill() { a.Fill(a.Box(), colour); }
  void Copy() { a.CopyTo(b); }
  void Duplicate() { b.Duplicate(a); }
  void Memcpy() {
    std::memcpy(to.data(), from.data(), bytes);
    // Nothing reads the destination, so this keeps the compiler from dropping the copy.
    benchmark::DoNotOptimize(to.data());
  }
};

Frames& Shared() {
  // Built on the first call and kept until exit; main calls it before any timing, so allocation
  // and the first filling stay out of the results.
  static Frames frames;
  return frames;
}

void BM_Fill(benchmark::State& state) {
  for (auto _ : state) Shared().Fill();
}
void BM_Copy(benchmark::State& state) {
  for (auto _ : state) Shared().Copy();
}
void BM_Duplicate(benchmark::State& state) {
  for (auto _ : state) Shared().Duplicate();
}
void BM_Memcpy(benchmark::State& state) {
  for (auto _ : state) Shared().Memcpy();
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Duplicate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Frames& f = Shared();
  std::string suffix = std::string("_") + kDepthName + "_t1_vs_memcpy";
  krvbench::CompareTimes("pixworld_fill" + suffix, [&] { f.Fill(); }, [&] { f.Memcpy(); });
  krvbench::CompareTimes("pixworld_copy" + suffix, [&] { f.Copy(); }, [&] { f.Memcpy(); });
  krvbench::CompareTimes("pixworld_duplicate" + suffix, [&] { f.Duplicate(); }, [&] { f.Memcpy(); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
