// The glass and blob renderers on a 3840 x 2160 float image at 16 workers, area-sampled and lit
// with the glass light defaults (noise 5), no chooser; the source is its own bump, a smooth
// picture of sums of sines whose refraction moves pixels a few places at most. Against the same
// extraction, smoothing and refraction in OpenCV on 16 threads, without the lighting: the grey
// of the RGBA frame (cv::cvtColor), two cv::sepFilter2D passes of the normalised 17-tap triangle,
// the gradients by cv::Sobel, the map x + k·gx, y + k·gy by cv::scaleAdd and a bilinear
// cv::remap with mirrored borders; the blobs add cv::threshold of the smoothed map and
// cv::multiply of the remapped frame by it.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <map>
#include <memory>

#include "compat/Multiprocessing.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/duruzududo/DuruzududoRenderer.h"
#include "filters/stylize/glass/GlassRenderer.h"
#include "image/PixWorld.h"
#include "image/queue/GlobalBankQueue.h"
#include "resample/ResamplingServices.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kThreads = 16;
// The reference's pixels of shift per unit of Sobel gradient: about the glass's offsets.
constexpr double kShift = -12.5 / 8.0 * 50.0;

class ValuesKeyFrame : public BaseKeyFrame {
 public:
  ValuesKeyFrame() : BaseKeyFrame(ParamDescriptionRef{}) {}
  ParameterValue GetParamValue(uint32_t id) override {
    const auto it = mValues.find(id);
    return it == mValues.end() ? ParameterValue() : it->second;
  }
  void SetParamValue(uint32_t id, ParameterValue value) override { mValues[id] = value; }

 private:
  std::map<uint32_t, ParameterValue> mValues;
};

// The glass light defaults: distant from −45° at elevation 70, ambient 50, diffuse 50,
// specular 100, spread 0.03, metallic 50, noise 5.
KRVLightParams GlassLight() {
  KRVLightParams p;
  p.mLightOn = true;
  p.mAmbient = p.mAmbientFixed = 0.5f;
  p.mDiffuse = 0.5f;
  p.mSpecular = 1.0f;
  p.mSpecularPower = 1.0f / 0.03f;
  p.mNonMetallic = 0.5f;
  p.mColor = PixFloat::White;
  p.mIntensity = 1.0f;
  p.mNoiseScale = 0.05f / 32767.0f * 0.08f;
  p.mSeed = 1000;
  const double theta = M_PI + 45.0 * M_PI / 180.0, e = 0.7;
  const double x = std::sin(theta) * (1 - e), y = std::cos(theta) * (1 - e), len = std::sqrt(x * x + y * y + e * e);
  p.mLightVector = {float(x / len), float(y / len), float(e / len)};
  return p;
}

struct Frames {
  PixWorld source{kWidth, kHeight};
  PixWorld ours{kWidth, kHeight};
  ValuesKeyFrame glassKeys, blobKeys;
  krvbench::BenchHost host;
  cv::Mat sourceMat, grey, smooth, gx, gy, gridX, gridY, mapX, mapY, remapped, mask, mask4, blobs;
  cv::Mat kernel;

  Frames() {
    for (int y = 0; y < kHeight; ++y) {
      Pix* row = source.Line(y).pixels;
      for (int x = 0; x < kWidth; ++x) {
        // Slopes of the luminance below 0.001 a pixel: the glass moves pixels by less than one,
        // the blobs (whose refraction is a tenth of the diagonal) by up to about four.
        const float a = float(0.5 + 0.2 * std::sin(x * 0.004) + 0.15 * std::sin(y * 0.006 + x * 0.002));
        const float b = float(0.5 + 0.25 * std::cos(y * 0.005) + 0.1 * std::sin((x + y) * 0.003));
        row[x] = PixFloat{{1.0f, a, b, 0.5f * (a + b)}};
      }
    }
    sourceMat = cv::Mat(kHeight, kWidth, CV_32FC4, source.GetBaseAddress(), size_t(source.GetRowBytes()));
    using namespace bumpgroupids;
    for (ValuesKeyFrame* k : {&glassKeys, &blobKeys}) {
      k->SetParamValue(kChannelID, ParameterValue::FromInt(4));
      k->SetParamValue(kSmoothnessID, ParameterValue::FromFloat(10.0f));
    }
    glassKeys.SetParamValue(kHeightID, ParameterValue::FromFloat(50.0f));
    glassKeys.SetParamValue(kDisplacementID, ParameterValue::FromFloat(25.0f));
    blobKeys.SetParamValue(kDisplacementID, ParameterValue::FromFloat(10.0f));
    blobKeys.SetParamValue(kCutOffID, ParameterValue::FromFloat(20.0f));
    kernel.create(17, 1, CV_32F);
    for (int i = 0; i < 17; ++i) kernel.at<float>(i) = float(9 - std::abs(i - 8)) / 81.0f;
    gridX.create(kHeight, kWidth, CV_32FC1);
    gridY.create(kHeight, kWidth, CV_32FC1);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        gridX.at<float>(y, x) = float(x);
        gridY.at<float>(y, x) = float(y);
      }
  }

  void Glass() {
    GlassFilterNS::GlassParams p;
    p.mHighQuality = true;
    p.mBumpWorld = &source;
    p.mLightParams = GlassLight();
    GlassFilterNS::GlassRenderer renderer(&host, glassKeys, source, ours, p);
    renderer.Render();
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Blobs() {
    DuruzududoFilterNS::DuruzududoParams p;
    p.mHighQuality = true;
    p.mBlobWorld = &source;
    p.mLightParams = GlassLight();
    DuruzududoFilterNS::DuruzududoRenderer renderer(&host, blobKeys, source, ours, p);
    renderer.Render();
    benchmark::DoNotOptimize(ours.GetBaseAddress());
  }

  void Refract() {
    cv::cvtColor(sourceMat, grey, cv::COLOR_RGBA2GRAY);
    cv::sepFilter2D(grey, smooth, CV_32F, kernel, kernel);
    cv::sepFilter2D(smooth, smooth, CV_32F, kernel, kernel);
    cv::Sobel(smooth, gx, CV_32F, 1, 0);
    cv::Sobel(smooth, gy, CV_32F, 0, 1);
    cv::scaleAdd(gx, kShift, gridX, mapX);
    cv::scaleAdd(gy, kShift, gridY, mapY);
    cv::remap(sourceMat, remapped, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT);
  }

  void GlassReference() {
    cv::setNumThreads(kThreads);
    Refract();
    benchmark::DoNotOptimize(remapped.data);
  }

  void BlobsReference() {
    cv::setNumThreads(kThreads);
    Refract();
    cv::threshold(smooth, mask, 0.2, 1.0, cv::THRESH_BINARY);
    cv::Mat planes[] = {mask, mask, mask, mask};
    cv::merge(planes, 4, mask4);
    cv::multiply(remapped, mask4, blobs);
    benchmark::DoNotOptimize(blobs.data);
  }
};

Frames& Shared() {
  static Frames frames;
  return frames;
}

void BM_GlassRender(benchmark::State& state) {
  for (auto _ : state) Shared().Glass();
}
void BM_DuruzududoRender(benchmark::State& state) {
  for (auto _ : state) Shared().Blobs();
}
BENCHMARK(BM_GlassRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DuruzududoRender)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MPSetProcessorsForTesting(kThreads);
  InstallGlobalBankQueue();
  InstallResamplingServices();
  Frames& f = Shared();
  krvbench::CompareInterleaved("glass_render_s10_h50_d25_float_t16_vs_opencv_sepfilter_sobel_remap",
                               [&] { f.Glass(); }, [&] { f.GlassReference(); });
  krvbench::CompareInterleaved("duruzududo_render_s10_d10_c20_float_t16_vs_opencv_sepfilter_sobel_remap",
                               [&] { f.Blobs(); }, [&] { f.BlobsReference(); });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  GetGlobalBankQueueObject().Get().Finalize();
  return 0;
}
