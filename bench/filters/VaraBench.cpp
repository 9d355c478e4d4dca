// The hair pass of "KRV Vara" alone (HairPass through GenericXYProcess in column blocks, on a
// renderer whose maps were prepared beforehand) at 16 workers on an opaque random 3840 x 2160
// RGBA float frame at the defaults (22,400 strands of 9 segments), high quality, lit by the
// built-in light, against OpenCV drawing the same 201,600 segments, recorded from the strand
// walk, as one-pixel lines on a CV_32FC4 frame of the same size (one thread; OpenCV
// anti-aliases only 8-bit images).
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/particle/hair/HairPass.h"
#include "filters/particle/hair/HairRenderer.h"
#include "image/queue/GlobalBankQueue.h"
#include "image/render/GenericXYProcess.h"
#include "lighting/KRVLight.h"
#include "params/BaseKeyFrame.h"
#include "support/BenchHost.h"
#include "support/CompareInterleaved.h"
#include "support/UhdRgbaImage.h"

namespace {

using namespace HairFilterNS;

constexpr int kW = 3840, kH = 2160;
const int kThreads = getenv("VARA_BENCH_THREADS") ? atoi(getenv("VARA_BENCH_THREADS")) : 16;

// The filter's defaults as the key frame holds them.
void SetDefaults(krvbench::ValueKeyFrame& k) {
  auto set = [&](uint32_t id, float v) { k.SetParamValue(id, ParameterValue::FromFloat(v)); };
  set(kDensityID, 200);
  set(kLengthID, 20);
  set(kThicknessID, 1);
  k.SetParamValue(kHairfallChannelID, ParameterValue::FromInt(kHairLuminance));
  set(kMapSmoothnessID, 10);
  set(kSpreadingID, 60);
  set(kWeightID, 0.25f);
  set(kGravityDirectionID, 180);
  set(kLoopsID, 720);
  k.SetParamValue(kHairColorID, ParameterValue::FromColour(255, 81, 57, 22));
  set(kColorInheritanceID, 25);
  set(kOpacityID, 75);
  set(kLengthRandomnessID, 10);
  set(kHairfallRandomnessID, 2);
  set(kPositionRandomnessID, 100);
  set(kRandomSeedID, 16743);
}

// The built-in light at the filter's defaults (diffuse and specular × 4 as the filter hands
// them on).
KRVLightParams DefaultLight() {
  KRVLightParams light;
  light.mLightOn = true;
  light.mAmbient = light.mAmbientFixed = 0.1f;
  light.mDiffuse = 2.0f;
  light.mSpecular = 2.0f;
  light.mSpecularPower = 10.0f;
  light.mNonMetallic = 0.75f;
  light.mColor = Pix{{1.0f, 1.0f, 1.0f, 1.0f}};
  light.mNoiseScale = 0.05f / 32767.0f;
  light.mLightVector = {0.2236f, -0.2236f, 0.9487f};
  return light;
}

struct Segments {
  std::vector<cv::Point> ends;
  void Strand(const HairStrand&) {}
  bool Segment(const HairStrand&, const HairSegment& s) {
    ends.emplace_back(int(s.x1 + 0.5), int(s.y1 + 0.5));
    ends.emplace_back(int(s.x2 + 0.5), int(s.y2 + 0.5));
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  cv::setNumThreads(1);
  MPSetProcessorsForTesting(kThreads);
  SetBankQueueProvider(&GetGlobalBankQueue);
  PixWorld source(kW, kH), dest(kW, kH);
  krvbench::FillOpaqueRandomImage(source);
  krvbench::BenchHost host;
  krvbench::ValueKeyFrame keyFrame;
  SetDefaults(keyFrame);
  KRVLightParams light = DefaultLight();
  HairRenderer renderer(&host, keyFrame, source, dest, &source, &source, 1, 1, 1, 1, &light, false, 1, 1);
  renderer.PrepareMaps();
  const HairSettings& settings = renderer.Settings();
  Segments segments;
  GrowStrands(settings, ModelOf(settings), source, segments, [] { return false; });
  std::printf("vara: %d x %d strands, %zu segments\n", settings.mColumns, settings.mRows, segments.ends.size() / 2);
  {
    // What every block repeats: the walk over the whole grid without drawing.
    struct Nothing {
      void Strand(const HairStrand&) {}
      bool Segment(const HairStrand&, const HairSegment&) { return true; }
    } nothing;
    const auto start = std::chrono::steady_clock::now();
    GrowStrands(settings, ModelOf(settings), source, nothing, [] { return false; });
    std::printf("vara: the walk alone %.2f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  cv::Mat lines(kH, kW, CV_32FC4, cv::Scalar::all(0));
  krvbench::CompareInterleaved(
      "vara_hq_float_t16_vs_opencv_line",
      [&] {
        const auto start = std::chrono::steady_clock::now();
        GenericXYProcess process(&host, &source, &dest, true, 0);
        HairPass pass(&host, source, dest, settings);
        process.Process(pass, kModeColumnBlocks);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      },
      [&] {
        for (size_t i = 0; i + 1 < segments.ends.size(); i += 2)
          cv::line(lines, segments.ends[i], segments.ends[i + 1], cv::Scalar(0.3, 0.2, 0.1, 0.75), 1, cv::LINE_8);
      },
      9);
  MPSetProcessorsForTesting(0);
  return 0;
}
