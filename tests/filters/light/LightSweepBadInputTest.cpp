// "KRV Light Sweep" under hostile conditions through the test host: sliders that are not
// finite (points and angles reach the host as fixed point and cannot carry them; the renderer
// test covers those from stored key frames), and layers of one pixel, one column and one row
// with the edge light sampling past their borders, each render answered 0 with every
// checkout checked in (Finish).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/lightsweep/KRVLightSweepRenderer.h"
#include "filters/light/lightsweep/LightSweepFilter.h"
#include "image/BuildPixel.h"

namespace {

using namespace lightsweep;
using filtertest::HostedFilter;

class LightSweepBadInput : public filtertest::FilterHostTest {};

testhost::LayerSource Layer(int w, int h) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{(x + 2 * y) % 5 == 0 ? 0.0f : (x + y) % 3 == 0 ? 0.5f : 1.0f, 0.8f, float(y % 3) / 2.0f,
                         float(x % 4) / 3.0f};
  };
  return layer;
}

// The integer builds keep every channel within white; the float build carries what the light
// gives (an intensity below 0 lights negatively, one not finite gives values that are not).
bool Sound(const Pix& p) {
  if constexpr (!BuildTraits::kIsInteger) return true;
  const double white = double(kBuildWhiteLevel);
  return double(p.alpha) <= white && double(p.red) <= white && double(p.green) <= white && double(p.blue) <= white;
}

std::function<void(HostedFilter&)> Sweep(int cone, int reception, uint32_t badId = 0, double bad = 0.0) {
  return [=](HostedFilter& h) {
    h.SetPopup(kLightConeID, cone);
    h.SetPopup(kLightReceptionID, reception);
    h.SetSlider(kConeWidthID, 30);
    h.SetSlider(kSweepIntensityID, 80);
    h.SetSlider(kEdgeIntensityID, 60);
    if (badId != 0) h.SetSlider(badId, bad);
  };
}

TEST_F(LightSweepBadInput, SlidersThatAreNotFinite) {
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (const uint32_t id : {kConeWidthID, kSweepIntensityID, kEdgeIntensityID})
    for (const double v : values)
      for (int cone = kConeLinear; cone <= kConeSharp; ++cone)
        for (int reception = kReceptionAdd; reception <= kReceptionCutout; ++reception) {
          SCOPED_TRACE(testing::Message() << std::hex << id << std::dec << " = " << v << ", cone " << cone
                                          << ", reception " << reception);
          const std::vector<Pix> pixels =
              centredtest::RenderPixels(uint32_t(KRVLightSweepFilterNS::kFilterID), Layer(40, 30),
                                        Sweep(cone, reception, id, v));
          ASSERT_EQ(pixels.size(), size_t(40 * 30));
          for (const Pix& p : pixels) ASSERT_TRUE(Sound(p));
        }
}

TEST_F(LightSweepBadInput, LayersOfOnePixelOneColumnAndOneRow) {
  for (const auto& [w, h] : {std::pair{1, 1}, {1, 480}, {480, 1}, {9, 2}})
    for (int cone = kConeLinear; cone <= kConeSharp; ++cone)
      for (int reception = kReceptionAdd; reception <= kReceptionCutout; ++reception) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << ", cone " << cone << ", reception " << reception);
        const std::vector<Pix> pixels =
            centredtest::RenderPixels(uint32_t(KRVLightSweepFilterNS::kFilterID), Layer(w, h), Sweep(cone, reception));
        ASSERT_EQ(pixels.size(), size_t(w * h));
        for (const Pix& p : pixels) ASSERT_TRUE(Sound(p));
      }
}

}  // namespace
