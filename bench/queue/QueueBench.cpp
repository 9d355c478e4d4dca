// A compute-bound and a memory-bound line renderer on a 3840 x 2160 float image, run by
// KRVRenderProcess on the job queue with 16 workers, against the same row work under an
// OpenMP parallel-for and a memcpy at 16 threads; and the driver's cost of a 64 x 64 render.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/BankQueue.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "host/Host.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/Ratio.h"

namespace {

// Every timed body works on one lazily built Frames object, so the runs share their images, host
// and key frame. Queue() wraps a plain row function in a RowRenderer and hands it to
// KRVRenderProcess, while OpenMP() calls the same function directly, which leaves scheduling as
// the main difference between the two times. The worker count and the global queue have to be set
// up before the first render, and the queue is finalized only after the last benchmark has run.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
constexpr size_t kPiece = 64 * 1024;

using krvbench::BenchHost;
using krvbench::BenchKeyFrame;

// Arithmetic-heavy per pixel: a short iteration on every channel.
void ComputeRow(const PixFloat* in, PixFloat* out, int width) {
  for (int x = 0; x < width; ++x) {
    float c[4] = {in[x].alpha, in[x].red, in[x].green, in[x].blue};
    for (float& v : c) {
      // Each root needs the one before it, so the 48 roots per pixel keep the cost in arithmetic
      // instead of memory. Inputs of 0 or more never give a negative radicand and settle near
      // 1.19: 0 becomes 0.714 after one step, 1 becomes 1.129.
      for (int k = 0; k < 12; ++k) v = std::sqrt(v * 0.75f + 0.5f) * 1.01f;
    }
    out[x].alpha = c[0];
    out[x].red = c[1];
    out[x].green = c[2];
    out[x].blue = c[3];
  }
}

void CopyRow(const PixFloat* in, PixFloat* out, int width) { std::memcpy(out, in, size_t(width) * sizeof(PixFloat)); }

using RowFunction = void (*)(const PixFloat*, PixFloat*, int);

class RowRenderer : public BaseKRVRenderer {
 public:
  RowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& src, const PixWorld& dst, RowFunction row)
      : BaseKRVRenderer(host, keyFrame, &src, &dst, false), mSrc(src), mDst(dst), mRow(row) {}
  // Lines may run on several workers at once. This needs no lock because a call writes only its
  // own destination row and just reads the members. The width is the destination's, so source rows
  // must be at least as long.
  void RenderLine(uint32_t line) override {
    mRow(mSrc.Line(int(line)).pixels, mDst.Line(int(line)).pixels, mDstWidth);
  }

 private:
  // Held by reference: both images must outlive the renderer.
  const PixWorld& mSrc;
  const PixWorld& mDst;
  RowFunction mRow;
};

struct Frames {
  PixWorld src{kWidth, kHeight};
  PixWorld dst{kWidth, kHeight};
  BenchHost host;
  BenchKeyFrame keyFrame;
  // Must stay declared after src, whose row stride it reads during initialization. Memcpy()
  // applies this one size to both images, so they must share dimensions and layout.
  size_t bytes = size_t(src.GetRowBytes()) * kHeight;

  Frames() {
    for (int y = 0; y < kHeight; ++y) {
      PixFloat* p = src.Line(y).pixels;
      for (int x = 0; x < kWidth; ++x) p[x] = PixFloat{{1.0f, x * 1e-4f, y * 1e-4f, 0.5f}};
    }
  }

  void Queue(RowFunction row) {
    // Renderer and process are rebuilt on each call, so their setup is part of the measured time.
    RowRenderer renderer(&host, keyFrame, src, dst, row);
    KRVRenderProcess process(&host, &renderer);
    process.Process();
  }
  void OpenMP(RowFunction row) {
#pragma omp parallel for schedule(static) num_threads(kThreads)
    for (int y = 0; y < kHeight; ++y) row(src.Line(y).pixels, dst.Line(y).pixels, kWidth);
  }
  // The same bytes between the same two images, in 16 slices.
  void Memcpy() {
    auto* from = static_cast<const unsigned char*>(src.GetBaseAddress());
    auto* to = static_cast<unsigned char*>(dst.GetBaseAddress());
    // Rounded up so that 16 slices always cover the buffer. With 100 bytes the chunk is 7: slice
    // 14 copies bytes 98 to 99, and slice 15 would begin at 105, past its clamped end of 100, so
    // it copies nothing.
    const size_t chunk = (bytes + kThreads - 1) / kThreads;
#pragma omp parallel for schedule(static) num_threads(kThreads)
    for (int t = 0; t < kThreads; ++t) {
      const size_t begin = size_t(t) * chunk;
      const size_t end = std::min(bytes, begin + chunk);
      // In 64 KB pieces, as a row copy moves them.
      for (size_t at = begin; at < end; at += kPiece) std::memcpy(to + at, from + at, std::min(kPiece, end - at));
    }
    benchmark::DoNotOptimize(to);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void SmallRender() {
  static const PixWorld small(64, 64);
  RowRenderer renderer(&Shared().host, Shared().keyFrame, small, small, &CopyRow);
  KRVRenderProcess process(&Shared().host, &renderer);
  process.Process();
}

using krvbench::CompareInterleaved;

void BM_QueueCompute(benchmark::State& state) {
  for (auto _ : state) Shared().Queue(&ComputeRow);
}
void BM_OpenMPCompute(benchmark::State& state) {
  for (auto _ : state) Shared().OpenMP(&ComputeRow);
}
void BM_QueueSmallRender(benchmark::State& state) {
  for (auto _ : state) SmallRender();
}
BENCHMARK(BM_QueueCompute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenMPCompute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueueSmallRender)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  // Builds and fills the images here, so that no timed run pays for it.
  Frames& f = Shared();
  CompareInterleaved("queue_compute_lines_float_t16_vs_openmp", [&] { f.Queue(&ComputeRow); },
                     [&] { f.OpenMP(&ComputeRow); });
  CompareInterleaved("queue_copy_lines_float_t16_vs_memcpy_t16", [&] { f.Queue(&CopyRow); }, [&] { f.Memcpy(); });
  // Against a budget of 1 ms: the whole driver round trip of a tiny render.
  auto call = [](void*) { SmallRender(); };
  // An untimed first call, which constructs the function's static image before the measurement.
  SmallRender();
  krvbench::PrintRatio("queue_render_64x64_t16_vs_1ms_budget", krvbench::BestMilliseconds(call, nullptr, 200), 1.0);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
