// Box and triangle blur of a 3840 x 2160 opaque RGBA float world (radius 5 and 50) on one
// worker beside a one-thread copy of the image: the cost per core, which a loaded machine
// disturbs less than the sixteen-worker figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "support/Ratio.h"

namespace {
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

// The groups run one after the other on the calling thread, as the fused route's one worker.
void InlineRunner(Host*, int count, const std::function<void(int)>& run) {
  for (int g = 0; g < count; ++g) run(g);
}

// Best thread CPU time of a few calls: steadier than wall time on a loaded machine.
template <typename F>
double BestCpuMilliseconds(F&& f, int rounds = 5) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    f();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    best = std::min(best, double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) * 1e-6);
  }
  return best;
}

struct NoProgress : PassProgress {
  void progress(long, long, double, double) override {}
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(1);
  // A queue to offer (never used: the runner below runs the groups) so the blur takes jobs.
  SetBankQueueProvider([](Host*) {
    static int sQueue;
    return reinterpret_cast<BankQueue*>(&sQueue);
  });
  RowJobs::SetGroupRunner(&InlineRunner);
  PixWorld source(kWidth, kHeight), destination(kWidth, kHeight);
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int y = 0; y < kHeight; ++y) {
    PixFloat* row = source.Line(y).pixels;
    for (int x = 0; x < kWidth; ++x) row[x] = PixFloat{{1.0f, u(rng), u(rng), u(rng)}};
  }
  ParamsTestHost host;
  NoProgress progress;
  PixWorldBoxBlur box(progress, destination, source, &host, kSourceAlphaOpaque);
  PixWorldTriangleBlur triangle(progress, destination, source, &host, kSourceAlphaOpaque);
  std::vector<char> from(size_t(kWidth) * kHeight * sizeof(PixFloat), 1), to(from.size(), 2);
  auto copy = [&] {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  };
  for (int r : {5, 50}) {
    const std::string radius = std::to_string(r);
    auto boxBlur = [&] { box.blur(float(r), float(r), true, false); };
    auto triangleBlur = [&] { triangle.blur(float(r), float(r), true, false); };
    krvbench::CompareTimes("box_blur_r" + radius + "_float_t1_vs_memcpy_t1", boxBlur, copy, 3);
    krvbench::CompareTimes("triangle_blur_r" + radius + "_float_t1_vs_memcpy_t1", triangleBlur, copy, 3);
    std::printf("cpu box_r%d_ms=%.3f triangle_r%d_ms=%.3f memcpy_ms=%.3f\n", r, BestCpuMilliseconds(boxBlur), r,
                BestCpuMilliseconds(triangleBlur), BestCpuMilliseconds(copy));
  }
  // A world that stays in this core's cache: the arithmetic alone.
  PixWorld smallSource(640, 360), smallDestination(640, 360);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) smallSource.Line(y).pixels[x] = source.Line(y).pixels[x];
  PixWorldBoxBlur smallBox(progress, smallDestination, smallSource, &host, kSourceAlphaOpaque);
  PixWorldTriangleBlur smallTriangle(progress, smallDestination, smallSource, &host, kSourceAlphaOpaque);
  for (int r : {5, 50}) {
    auto boxBlur = [&] {
      for (int i = 0; i < 20; ++i) smallBox.blur(float(r), float(r), true, false);
    };
    auto triangleBlur = [&] {
      for (int i = 0; i < 20; ++i) smallTriangle.blur(float(r), float(r), true, false);
    };
    std::printf("cpu in_cache box_r%d_ms=%.3f triangle_r%d_ms=%.3f\n", r, BestCpuMilliseconds(boxBlur), r,
                BestCpuMilliseconds(triangleBlur));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
