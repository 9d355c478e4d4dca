// "KRV Spotlight" under hostile conditions through the test host: layers of one pixel and one
// column, gels far smaller and larger than the layer, a gel checkout the host refuses, and a
// stop at every check of the render, each answered 517 with every gel checkout checked in
// (Finish).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "LightHostedRenders.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/spotlight/KRVSpotlightRenderer.h"
#include "filters/light/spotlight/SpotlightFilter.h"
#include "image/BuildPixel.h"

namespace {

using namespace KRVSpotlightFilterNS;
using filtertest::HostedFilter;

class SpotlightBadInput : public filtertest::FilterHostTest {};

testhost::LayerSource Layer(int w, int h) {
  testhost::LayerSource layer;
  layer.mWidth = w;
  layer.mHeight = h;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{(x + y) % 5 == 0 ? 0.5f : 1.0f, 1.0f, float(y % 3) / 2.0f, float(x % 4) / 3.0f};
  };
  return layer;
}

bool Sound(const Pix& p) {
  for (const double v : {double(p.alpha), double(p.red), double(p.green), double(p.blue)})
    if (!std::isfinite(v)) return false;
  return true;
}

std::function<void(HostedFilter&)> WithGel(int mode, int gelW, int gelH) {
  return [=](HostedFilter& h) {
    h.SetPopup(kRenderID, mode);
    h.SetSlider(kConeAngleID, 30);
    if (gelW > 0)
      h.effect.Params().BindLayer(h.IndexOf(kGelLayerID), std::make_shared<testhost::LayerSource>(Layer(gelW, gelH)));
  };
}

TEST_F(SpotlightBadInput, TinyLayersAndGels) {
  for (const auto& [w, h] : {std::pair{1, 1}, {1, 480}, {480, 1}, {40, 30}})
    for (const auto& [gw, gh] : {std::pair{0, 0}, {1, 1}, {1, 480}, {900, 700}})
      for (const int mode : {kLightAdd, kGelOnly, kGelAdd, kGelAddPlus, kGelShadow}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << ", gel " << gw << " x " << gh << ", mode " << mode);
        const std::vector<Pix> pixels = centredtest::RenderPixels(uint32_t(kFilterID), Layer(w, h), WithGel(mode, gw, gh));
        ASSERT_EQ(pixels.size(), size_t(w * h));
        for (const Pix& p : pixels) ASSERT_TRUE(Sound(p));
      }
}

// A gel layer wider than any world the host makes: its checkout is refused. The gel modes then
// project the layer itself, as a gel bound to a copy of the layer does, and the render answers
// the host's error; the checkout balance holds (Finish).
TEST_F(SpotlightBadInput, ARefusedGelCheckoutProjectsTheLayerAndAnswersTheHostsError) {
  auto refused = std::make_shared<testhost::LayerSource>(Layer(1, 1));
  refused->mWidth = (1 << 16) + 1;
  refused->mLayerId = 9;
  for (const int mode : {kGelOnly, kGelAdd, kGelAddPlus, kGelShadow}) {
    SCOPED_TRACE(mode);
    const lighttest::Stopped copy =
        lighttest::RenderStoppingAt(uint32_t(kFilterID), Layer(40, 30), 0, WithGel(mode, 40, 30));
    ASSERT_EQ(copy.err, 0);
    const lighttest::Stopped got =
        lighttest::RenderStoppingAt(uint32_t(kFilterID), Layer(40, 30), 0, [&](HostedFilter& h) {
          WithGel(mode, 0, 0)(h);
          h.effect.Params().BindLayer(h.IndexOf(kGelLayerID), refused);
        });
    EXPECT_EQ(got.err, PF_Err_BAD_CALLBACK_PARAM);
    ASSERT_EQ(got.pixels.size(), copy.pixels.size());
    EXPECT_EQ(std::memcmp(got.pixels.data(), copy.pixels.data(), copy.pixels.size() * sizeof(Pix)), 0);
  }
}

lighttest::Stopped RenderStoppingAt(int64_t stopAt, const std::function<void(HostedFilter&)>& set) {
  return lighttest::RenderStoppingAt(uint32_t(kFilterID), Layer(40, 30), stopAt, set);
}

TEST_F(SpotlightBadInput, AStopAtEveryCheckAnswers517) {
  for (const int mode : {kLightShadow, kGelAdd}) {
    SCOPED_TRACE(mode);
    const auto set = WithGel(mode, 20, 20);
    const lighttest::Stopped whole = RenderStoppingAt(0, set);
    ASSERT_EQ(whole.err, 0);
    ASSERT_GT(whole.checks, 3);
    for (int64_t k = 1; k <= whole.checks; ++k) EXPECT_EQ(RenderStoppingAt(k, set).err, PF_Interrupt_CANCEL) << k;
  }
}

}  // namespace
