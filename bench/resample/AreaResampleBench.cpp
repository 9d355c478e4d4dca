// A 3840 x 2160 float image turned by 10 degrees and scaled by 0.8 about its centre, sampled
// per destination pixel by the area resampler in a line renderer on the job queue (16
// workers), against cv::warpAffine (bilinear) on 16 threads over the same pixels and map.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/BankQueue.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "resample/ResamplingServices.h"
#include "resample/area/AreaResample.h"
#include "host/Host.h"
#include "support/BenchHost.h"
#include "support/UhdRgbaImage.h"
#include "support/CompareInterleaved.h"
#include "support/Ratio.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;

// Destination (x, y) -> source: the inverse of a 10 degree turn with 0.8 scale about the centre.
struct InverseMap {
  double a, b, c, d, e, f;  // sx = a·x + b·y + c, sy = d·x + e·y + f
  InverseMap() {
    const double angle = 10.0 * 3.14159265358979323846 / 180.0, scale = 0.8;
    const double cs = std::cos(angle) / scale, sn = std::sin(angle) / scale;
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    a = cs, b = sn, d = -sn, e = cs;
    c = cx - a * cx - b * cy;
    f = cy - d * cx - e * cy;
  }
};

// Each destination line samples the source through the renderer's shared resampler; the
// footprint is the source box of a turned destination pixel.
class AffineRenderer : public BaseKRVRenderer {
 public:
  AffineRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& src, const PixWorld& dst, const InverseMap& map)
      : BaseKRVRenderer(host, keyFrame, &src, &dst, false), mDst(dst), mMap(map),
        mHalf(float(0.5 * (std::fabs(map.a) + std::fabs(map.b)))) {}
  void RenderLine(uint32_t line) override {
    PixFloat* out = mDst.Line(int(line)).pixels;
    const double py = line + 0.5;
    double sx = mMap.a * 0.5 + mMap.b * py + mMap.c, sy = mMap.d * 0.5 + mMap.e * py + mMap.f;
    for (int x = 0; x < kWidth; ++x, sx += mMap.a, sy += mMap.d) {
      mResampler->ResamplePix(float(sx), float(sy), mHalf, mHalf, out[x]);
    }
  }

 private:
  const PixWorld& mDst;
  const InverseMap& mMap;
  float mHalf;
};

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  cv::Mat reference = cv::Mat(kHeight, kWidth, CV_32FC4);
  cv::Mat sourceMat;
  InverseMap map;
  krvbench::BenchHost host;
  krvbench::BenchKeyFrame keyFrame;

  Frames() {
    krvbench::FillOpaqueRandomImage(source);
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  }

  void Queue() {
    AffineRenderer renderer(&host, keyFrame, source, ours, map);
    KRVRenderProcess process(&host, &renderer);
    process.Process();
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void OneThread() {
    AffineRenderer renderer(&host, keyFrame, source, ours, map);
    for (int y = 0; y < kHeight; ++y) renderer.RenderLine(uint32_t(y));
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Reference(int threads) {
    cv::setNumThreads(threads);
    // The same destination-to-source map; OpenCV's pixel centres lie at whole positions.
    cv::Mat m = (cv::Mat_<double>(2, 3) << map.a, map.b, map.c + 0.5 * map.a + 0.5 * map.b - 0.5, map.d, map.e,
                 map.f + 0.5 * map.d + 0.5 * map.e - 0.5);
    cv::warpAffine(sourceMat, reference, m, reference.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    benchmark::DoNotOptimize(reference.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

using krvbench::CompareInterleaved;

void BM_AreaResampleAffineQueue(benchmark::State& state) {
  for (auto _ : state) Shared().Queue();
}
void BM_WarpAffineBilinear(benchmark::State& state) {
  for (auto _ : state) Shared().Reference(kThreads);
}
BENCHMARK(BM_AreaResampleAffineQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarpAffineBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  InstallResamplingServices();
  Frames& f = Shared();
  CompareInterleaved("area_resample_affine_rot10_scale08_float_t16_vs_opencv_warpaffine_bilinear",
                     [&] { f.Queue(); }, [&] { f.Reference(kThreads); });
  CompareInterleaved("area_resample_affine_rot10_scale08_float_t1_vs_opencv_warpaffine_bilinear",
                     [&] { f.OneThread(); }, [&] { f.Reference(1); }, 3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
