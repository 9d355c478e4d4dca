// A 3840 x 2160 float image mapped onto a trapezoid (a perspective warp) by the polygon
// resampler on the job queue (16 workers), against cv::warpPerspective (bilinear) on 16
// threads with the same destination-to-source homography over the same pixels.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>


#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "resample/ResamplingServices.h"
#include "resample/polygon/PolygonBlur.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/TrapezoidWarpReference.h"

namespace {

// Both sides draw from one TrapezoidWarpReference base, which supplies the source, the
// quadrilateral and the OpenCV run, so they cannot drift apart in geometry. Only the destination
// image and the host are added here. The queue and the resampling services are installed before
// the shared frames are built and rendered.
constexpr int kThreads = 16;

struct Frames : krvbench::TrapezoidWarpReference {
  PixWorld ours{kWidth, kHeight};
  krvbench::BenchHost host;

  void Ours() {
    DistortionData data;
    data.destPoly = quad;
    // The blur object is constructed anew for each render, so whatever its constructor does with
    // the quadrilateral counts towards the time, just as Reference() is timed as a whole call.
    PolygonBlur blur(&host, ours, nullptr, data, true, false);
    blur.Render(source);
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_PolygonBlurPerspective(benchmark::State& state) {
  for (auto _ : state) Shared().Ours();
}
void BM_WarpPerspectiveBilinear(benchmark::State& state) {
  for (auto _ : state) Shared().Reference(kThreads);
}
BENCHMARK(BM_PolygonBlurPerspective)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarpPerspectiveBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  InstallResamplingServices();
  Frames& f = Shared();
  krvbench::CompareInterleaved("polygon_blur_perspective_float_t16_vs_opencv_warpperspective_bilinear",
                               [&] { f.Ours(); }, [&] { f.Reference(kThreads); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Comes last because the comparison and the registered benchmarks both render on this queue.
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
