// Bad input to the smeared light filters: settings that are not finite through the stages
// (the host's sliders cannot carry them, stored key frames can), layers of one pixel and one
// column, and a stop at every check of the render, each answered 517 with the host's
// check-outs and worlds balanced; a stop at the last check leaves the rays unmixed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../blur/MultiPassReference.h"
#include "LightHostedRenders.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "filters/blur/zoomblur/ZoomBlurRenderer.h"
#include "filters/light/smear/LightSmearFilter.h"
#include "image/BuildPixel.h"
#include "params/KeyFrame.h"
#include "pixelops/maputil/PixMapAlpha.h"

namespace {

using namespace lightsmear;
using filtertest::HostedFilter;

constexpr double kWhite = double(kBuildWhiteLevel);

bool Sound(const Pix& p) {
  const double a = double(p.alpha);
  return !std::isnan(a) && a >= 0.0 && a <= kWhite && !std::isnan(double(p.red)) && !std::isnan(double(p.green)) &&
         !std::isnan(double(p.blue));
}

// The smear setup and each blur with one setting not finite: alphas stay in 0 .. white and
// no channel is NaN, in every build.
TEST(LightSmearBadInput, SettingsThatAreNotFinite) {
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  const uint32_t ids[] = {kLightFocusID, kThresholdID,  kLightPositionXID, kLightPositionYID,
                          kRayLengthID,  kRayArcID,     kRayFalloffID,     kLightStrengthID};
  const PixWorld source = multipasstest::MakeWorld(24, 16, [](long x, long y) {
    return multipasstest::Px{0.3 + 0.7 * double((x + y) % 3) / 2.0, 1.0, 0.5, double(x % 4) / 3.0};
  });
  for (const uint32_t id : ids)
    for (const float v : values)
      for (const int mode : {0, 2, 3}) {
        SCOPED_TRACE(testing::Message() << std::hex << id << std::dec << " = " << v << ", mode " << mode);
        multipasstest::TapHost host;
        KeyFrame key(&host);
        key.SetParamValue(kLightPositionXID, ParameterValue::FromFloat(0.5f));
        key.SetParamValue(kLightPositionYID, ParameterValue::FromFloat(0.5f));
        key.SetParamValue(kLightFocusID, ParameterValue::FromFloat(50.0f));
        key.SetParamValue(kRayLengthID, ParameterValue::FromFloat(50.0f));
        key.SetParamValue(kRayArcID, ParameterValue::FromFloat(90.0f));
        key.SetParamValue(kRayFalloffID, ParameterValue::FromFloat(50.0f));
        key.SetParamValue(kLightStrengthID, ParameterValue::FromFloat(1.0f));
        key.SetParamValue(familyparams::kKindID, ParameterValue::FromInt(1));
        key.SetParamValue(familyparams::kInterpolationID, ParameterValue::FromInt(1));
        key.SetParamValue(kHaloAlphaID, ParameterValue::FromInt(1));
        key.SetParamValue(id, ParameterValue::FromFloat(v));
        PixWorld light(24, 16), dest(24, 16);
        light.Duplicate(source);
        LightSmearSetupParams smear(&host, dest);
        LightSmearSetupRenderer(&host, key, light, dest, smear, 1.0f).Render();
        dest.CopyTo(light);
        if (mode == 0) {
          ZoomBlurFilterNS::ZoomBlurParams params(&host, dest);
          ZoomBlurFilterNS::ZoomBlurRenderer(&host, key, params).Render(light, dest, false, true, float(smear.mRadius));
        } else {
          SpiralBlurNS::SpiralBlurParams params(&host, dest);
          SpiralBlurNS::SpiralBlurRenderer(&host, key, params).Render(light, dest, mode, float(smear.mRadius));
        }
        UnPreMultiplyBlackOnJobs(dest);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 24; ++x) {
            const Pix& p = dest.Line(y).pixels[x];
            ASSERT_TRUE(Sound(p)) << x << "," << y << ": " << double(p.alpha) << ", " << double(p.red);
          }
      }
}

class LightSmearHostedBadInput : public filtertest::FilterHostTest {};

const int32_t kFilters[] = {243, 247, 248};

testhost::LayerSource Layer(int w, int h) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{(x + y) % 5 == 0 ? 0.5f : 1.0f, 1.0f, float(y % 3) / 2.0f, float(x % 4) / 3.0f};
  };
  return layer;
}

void Rays(HostedFilter& h) {
  h.SetSlider(kLightFocusID, 50);
  h.SetCheckbox(kHaloAlphaID, true);
  if (h.filterId != 248) h.SetSlider(kRayLengthID, 50);
  if (h.filterId != 243) h.SetSlider(kRayArcID, 90);
}

TEST_F(LightSmearHostedBadInput, OnePixelAndOneColumn) {
  for (const int32_t id : kFilters)
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 480}, {480, 1}}) {
      SCOPED_TRACE(testing::Message() << id << ": " << w << " x " << h);
      const std::vector<Pix> pixels = centredtest::RenderPixels(uint32_t(id), Layer(w, h), Rays);
      ASSERT_EQ(pixels.size(), size_t(w * h));
      for (const Pix& p : pixels) ASSERT_TRUE(Sound(p));
    }
}

lighttest::Stopped RenderStoppingAt(int32_t id, int64_t stopAt, const std::function<void(HostedFilter&)>& set) {
  return lighttest::RenderStoppingAt(uint32_t(id), Layer(40, 30), stopAt, set);
}

// Every check may stop the render, in each of the chooser's places; the answer is 517 and the
// light image goes back (the sanitizers see every path).
TEST_F(LightSmearHostedBadInput, AStopAtEveryCheckAnswers517) {
  for (const int32_t id : kFilters)
    for (const int apply : {-1, 0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << id << ", apply " << apply);
      auto set = [&](HostedFilter& h) {
        Rays(h);
        h.SetSlider(0x74, 100);
        if (apply < 0) return;
        h.SetPopup(pixelchooser::kViewModeID, 1);
        h.SetPopup(pixelchooser::kShapeID, 3);
        h.SetPopup(pixelchooser::kApplyID, apply);
      };
      const lighttest::Stopped whole = RenderStoppingAt(id, 0, set);
      ASSERT_EQ(whole.err, 0);
      ASSERT_GT(whole.checks, 4);
      for (int64_t k = 1; k <= whole.checks; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(RenderStoppingAt(id, k, set).err, PF_Interrupt_CANCEL);
      }
      if (apply < 0) {
        // The filter's last check comes before the mix (the shell checks once more after the
        // render): the rays stay unmixed instead of the source.
        const lighttest::Stopped last = RenderStoppingAt(id, whole.checks - 1, set);
        EXPECT_GT(centredtest::Largest(last.pixels, whole.pixels), BuildTraits::kIsInteger ? 4.0 : 0.01);
      }
    }
}

}  // namespace
