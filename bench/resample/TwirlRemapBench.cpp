// A 3840 x 2160 float image twirled about its centre (the turn falls off with the radius),
// sampled by the area resampler with the box each destination pixel maps to, in a line
// renderer on the job queue (16 workers), against cv::remap (bilinear, transparent border) on
// 16 threads over the same pixels and map. Both read a map computed before the timing: OpenCV
// its two float maps, ours the same positions with the boxes' half-sizes.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "compat/Multiprocessing.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/render/BaseKRVRenderer.h"
#include "image/render/KRVRenderProcess.h"
#include "resample/ResamplingServices.h"
#include "resample/area/AreaResample.h"
#include "support/BenchHost.h"
#include "support/UhdRgbaImage.h"
#include "support/CompareInterleaved.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
// The turn at the centre, falling off as (1 − r/R)² to none at R.
constexpr double kTurn = 1.0;
constexpr double kRadius = 0.55 * kWidth;

// Where a destination pixel centre samples the source (source pixel centres at k + 0.5), and
// the half-sizes of the box its pixel maps to.
struct Sample {
  float x, y, halfWidth, halfHeight;
};

struct TwirlMap {
  std::vector<Sample> samples = std::vector<Sample>(size_t(kWidth) * kHeight);
  cv::Mat mapX = cv::Mat(kHeight, kWidth, CV_32FC1);
  cv::Mat mapY = cv::Mat(kHeight, kWidth, CV_32FC1);

  // The source position of the destination position (x, y), and its derivatives.
  static void ToSource(double x, double y, double& sx, double& sy, double d[4]) {
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    const double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
    const double u = std::min(r / kRadius, 1.0);
    const double angle = kTurn * (1.0 - u) * (1.0 - u);
    // d(angle)/dx = d(angle)/dr · dx/r.
    const double slope = r > 0.0 && u < 1.0 ? -2.0 * kTurn * (1.0 - u) / kRadius / r : 0.0;
    const double cs = std::cos(angle), sn = std::sin(angle);
    sx = cx + cs * dx - sn * dy;
    sy = cy + sn * dx + cs * dy;
    const double ax = slope * dx, ay = slope * dy;  // the angle's derivatives
    const double px = -sn * dx - cs * dy, py = cs * dx - sn * dy;  // the position's derivative by the angle
    d[0] = cs + px * ax;   // dsx/dx
    d[1] = -sn + px * ay;  // dsx/dy
    d[2] = sn + py * ax;   // dsy/dx
    d[3] = cs + py * ay;   // dsy/dy
  }

  TwirlMap() {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        double sx, sy, d[4];
        ToSource(x + 0.5, y + 0.5, sx, sy, d);
        samples[size_t(y) * kWidth + x] = Sample{float(sx), float(sy), float(0.5 * (std::fabs(d[0]) + std::fabs(d[1]))),
                                                 float(0.5 * (std::fabs(d[2]) + std::fabs(d[3])))};
        // OpenCV's pixel centres lie at whole positions.
        mapX.at<float>(y, x) = float(sx - 0.5);
        mapY.at<float>(y, x) = float(sy - 0.5);
      }
    }
  }
};

class TwirlRenderer : public BaseKRVRenderer {
 public:
  TwirlRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& src, const PixWorld& dst, const TwirlMap& map)
      : BaseKRVRenderer(host, keyFrame, &src, &dst, false), mDst(dst), mMap(map) {}
  void RenderLine(uint32_t line) override {
    PixFloat* out = mDst.Line(int(line)).pixels;
    const Sample* in = &mMap.samples[size_t(line) * kWidth];
    for (int x = 0; x < kWidth; ++x) mResampler->ResamplePix(in[x].x, in[x].y, in[x].halfWidth, in[x].halfHeight, out[x]);
  }

 private:
  const PixWorld& mDst;
  const TwirlMap& mMap;
};

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  cv::Mat reference = cv::Mat(kHeight, kWidth, CV_32FC4);
  cv::Mat sourceMat;
  TwirlMap map;
  krvbench::BenchHost host;
  krvbench::BenchKeyFrame keyFrame;

  Frames() {
    krvbench::FillOpaqueRandomImage(source);
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
  }

  void Ours() {
    TwirlRenderer renderer(&host, keyFrame, source, ours, map);
    KRVRenderProcess process(&host, &renderer);
    process.Process();
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Reference(int threads) {
    cv::setNumThreads(threads);
    cv::remap(sourceMat, reference, map.mapX, map.mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT,
              cv::Scalar(0, 0, 0, 0));
    benchmark::DoNotOptimize(reference.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_AreaResampleTwirlQueue(benchmark::State& state) {
  for (auto _ : state) Shared().Ours();
}
void BM_RemapBilinear(benchmark::State& state) {
  for (auto _ : state) Shared().Reference(kThreads);
}
BENCHMARK(BM_AreaResampleTwirlQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemapBilinear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  InstallResamplingServices();
  Frames& f = Shared();
  krvbench::CompareInterleaved("area_resample_point_box_twirl_float_t16_vs_opencv_remap", [&] { f.Ours(); },
                               [&] { f.Reference(kThreads); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
