// The MinMax renderer's "Maximum" on a 3840 x 2160 RGBA float frame of random colour and alpha
// (all four channels filtered) at 16 workers, against cv::dilate with the same rectangle and
// repeated edges on the same CV_32FC4 frame on 16 threads. The histograms cost about the same
// at any radius; OpenCV's rectangle grows with it.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "compat/Multiprocessing.h"
#include "filters/image/minmax/MinMaxParamIDs.h"
#include "filters/image/minmax/MinMaxRenderer.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/KeyFrame.h"
#include "support/BenchFailure.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

// A key frame keeps the values it is given only under a host with a default interpolation.
class KeyedHost : public krvbench::BenchHost {
 public:
  int GetDefInterpolation() override { return 1; }
};

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  KeyedHost host;
  KeyFrame keys{&host};
  cv::Mat sourceMat, reference;

  Frames() {
    krvbench::FillRandomImage(source);
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    using namespace MinMaxFilterNS;
    keys.SetParamValue(kChannelID, ParameterValue::FromInt(kChannelRGBA));
    keys.SetParamValue(kOperationID, ParameterValue::FromInt(kOperationMaximum));
    keys.SetParamValue(kSmootherInterpolationID, ParameterValue::FromInt(0));
  }

  void Ours(float radius) {
    MinMaxFilterNS::MinMaxRenderer renderer(&host, keys, source, ours, radius, radius);
    renderer.Render();
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  // The largest difference between the two results: at most half a 1/4096 step, the level
  // our histograms keep.
  double LargestDifference() const {
    double largest = 0.0;
    for (int y = 0; y < kHeight; ++y) {
      const float* a = reinterpret_cast<const float*>(ours.Line(y).pixels);
      const float* b = reference.ptr<float>(y);
      for (int i = 0; i < 4 * kWidth; ++i) largest = std::max(largest, double(std::fabs(a[i] - b[i])));
    }
    return largest;
  }

  void Reference(int window) {
    cv::setNumThreads(kThreads);
    const cv::Mat rect = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(window, window));
    cv::dilate(sourceMat, reference, rect, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(reference.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_MinMaxMaximum(benchmark::State& state) {
  for (auto _ : state) Shared().Ours(float(state.range(0)));
}
BENCHMARK(BM_MinMaxMaximum)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  Frames& f = Shared();
  int failed = 0;
  for (int radius : {5, 50}) {
    const int window = 2 * radius + 1;
    f.Ours(float(radius));
    f.Reference(window);
    if (f.LargestDifference() > 0.5 / 4096.0 + 1e-7)
      failed = krvbench::Failed("the maximum of radius " + std::to_string(radius) + " differs from cv::dilate");
    krvbench::CompareInterleaved("minmax_max_r" + std::to_string(radius) + "_float_t16_vs_opencv_dilate_rect" +
                                     std::to_string(window),
                                 [&] { f.Ours(float(radius)); }, [&] { f.Reference(window); });
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return failed;
}
