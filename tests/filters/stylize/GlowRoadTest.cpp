// "KRV Glow"'s render road through the test host: the chooser's "Blend" at "Blend with
// Original" 0, a stop after the renderer, "Side By Side" and a sound layer on "Glow Intensity".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/StylizeRoadLayers.h"
#include "filters/stylize/glow/GlowFilter.h"
#include "image/BuildPixel.h"
#include "reactor/ReactorParamIds.h"
#include "testhost/LayerSource.h"
#include "shell/render/SplitScreenFilter.h"

using namespace GlowFilterNS;

namespace {

using filtertest::HostedFilter;

class GlowRoad : public filtertest::FilterHostTest {};

constexpr int kW = 37, kH = 29;
constexpr double kWhite = double(kBuildWhiteLevel);
constexpr uint32_t kMixID = 0x74;

namespace chooser {
constexpr uint32_t kViewModeID = 0x610021, kShapeID = 0x610004, kRegionBlendID = 0x61000B;
constexpr int kOn = 1, kInsideRectangle = 1;
}  // namespace chooser

testhost::LayerSource Picture() { return stylizetest::GradientPicture(kW, kH); }

testhost::LayerSource SoundLayer() { return stylizetest::RisingAndFallingTone(); }

// A glow wide and bright enough to change every part of the picture.
void Glowing(HostedFilter& h) {
  h.SetSlider(kGlowRadiusID, 30);
  h.SetSlider(kGlowThresholdID, 40);
}

// Slot A of the Beat Reactor on the given "Apply Parameter" item, fed by the sound layer.
void Reacting(HostedFilter& h, int applyItem, bool graph) {
  h.effect.Params().BindLayer(h.IndexOf(GEN2::kBRHostSoundLayer), std::make_shared<testhost::LayerSource>(SoundLayer()));
  h.SetCheckbox(GEN2::kBREnable, true);
  h.SetPopup(GEN2::kBRApplyParameter, applyItem);
  h.SetPopup(GEN2::kBRShowGraph, graph ? 0 : 1);  // "Yes", "No"
}

using Setting = std::function<void(HostedFilter&)>;

bool Same(const std::vector<Pix>& a, const std::vector<Pix>& b) {
  return a.size() == b.size() && centredtest::Largest(a, b) == 0.0;
}

// One render at the given time; the host stops at the given abort check (0: never).
std::vector<Pix> Render(const Setting& set, int32_t time = 0, int64_t stopAt = 0, int64_t* checks = nullptr) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(Picture());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  hosted.dispatcher.Render(time, &out);
  if (checks != nullptr) *checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

// The picture in build units, as the filter receives it.
double FromSource(const Pix& got, int x, int y) {
  const PF_PixelFloat p = Picture().mPixel(0, x, y);
  return std::max({std::fabs(got.alpha / kWhite - p.alpha), std::fabs(got.red / kWhite - p.red),
                   std::fabs(got.green / kWhite - p.green), std::fabs(got.blue / kWhite - p.blue)}) *
         kWhite;
}

const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-4;

// With the chooser on "Blend" and "Blend with Original" 0, the chooser's weight alone mixes:
// outside the chosen box (weight 0) the source, inside (weight 1) the glow without chooser.
TEST_F(GlowRoad, ChooserBlendShowsTheSourceAtWeightZeroAndTheGlowAtOne) {
  const std::vector<Pix> glow = Render(Glowing);
  const std::vector<Pix> blended = Render([](HostedFilter& h) {
    Glowing(h);
    h.SetPopup(chooser::kViewModeID, chooser::kOn);
    h.SetPopup(chooser::kShapeID, chooser::kInsideRectangle);
    h.SetSlider(chooser::kRegionBlendID, 0);  // a hard edge: weights 0 and 1 only
    h.SetPopup(kApplyPixelChooserID, kChooserBlend);
    h.SetSlider(kMixID, 0);
  });
  // The default box runs from the centre to near the bottom-right corner.
  for (auto [x, y] : {std::pair{2, 2}, {5, 20}, {30, 3}}) {
    const size_t at = size_t(y * kW + x);
    EXPECT_LE(FromSource(blended[at], x, y), kLevel) << x << "," << y;
    EXPECT_GT(centredtest::Distance(glow[at], blended[at]), 10.0 * kLevel) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{kW - 4, kH - 3}, {kW - 8, kH - 6}}) {
    const size_t at = size_t(y * kW + x);
    EXPECT_LE(centredtest::Distance(glow[at], blended[at]), kLevel) << x << "," << y;
    EXPECT_GT(FromSource(blended[at], x, y), 10.0 * kLevel) << x << "," << y;
  }
}

// A stop at the check after the renderer leaves the renderer's output unmixed, and the audio
// graph is still drawn over it.
TEST_F(GlowRoad, AStopAfterTheRendererSkipsTheMixAndStillDrawsTheGraph) {
  auto with = [](double mix, bool graph) {
    return [=](HostedFilter& h) {
      Glowing(h);
      Reacting(h, 1, graph);
      h.SetSlider(kMixID, mix);
    };
  };
  const std::vector<Pix> unmixedWithGraph = Render(with(0, true));
  ASSERT_FALSE(Same(unmixedWithGraph, Render(with(0, false)))) << "no graph drawn";
  int64_t checks = 0;
  const std::vector<Pix> mixed = Render(with(50, true), 0, 0, &checks);
  ASSERT_FALSE(Same(mixed, unmixedWithGraph));
  ASSERT_GT(checks, 0);
  // The last checks come after the renderer: one of them skips the mix.
  bool skipped = false;
  for (int64_t at = checks; at >= 1 && !skipped; --at) skipped = Same(Render(with(50, true), 0, at), unmixedWithGraph);
  EXPECT_TRUE(skipped);
}

// "Side By Side" at its defaults ("Slide" 50, no offset): the source's columns from round(W / 4)
// on in the left half, the same columns of the glow in the right.
TEST_F(GlowRoad, SideBySideShowsTheSourceBesideTheGlow) {
  const std::vector<Pix> glow = Render(Glowing);
  const std::vector<Pix> got = Render([](HostedFilter& h) {
    Glowing(h);
    h.SetPopup(compare::kModeID, compare::kSideBySide);
  });
  const int half = kW / 2, start = int(std::lround(kW / 4.0));
  for (int y = 0; y < kH; ++y) {
    for (int k = 0; k < half; ++k) {
      const size_t row = size_t(y * kW);
      ASSERT_LE(FromSource(got[row + size_t(k)], start + k, y), kLevel) << k << "," << y;
      ASSERT_EQ(centredtest::Distance(got[row + size_t(half + k)], glow[row + size_t(start + k)]), 0.0)
          << k << "," << y;
    }
  }
}

// The Beat Reactor's slot A on "Glow Intensity" ("Apply Parameter" item 2) follows the sound:
// the frames differ over the seconds, while without the reactor they are alike.
TEST_F(GlowRoad, ASoundLayerOnGlowIntensityDrivesIt) {
  auto frames = [](bool react) {
    std::vector<std::vector<Pix>> out;
    for (int32_t time : {0, 2400, 4800, 7200}) {
      out.push_back(Render(
          [=](HostedFilter& h) {
            Glowing(h);
            if (react) Reacting(h, 2, false);
          },
          time));
    }
    return out;
  };
  const auto still = frames(false);
  for (const auto& frame : still) EXPECT_TRUE(Same(frame, still.front()));
  const auto driven = frames(true);
  double spread = 0.0;
  for (const auto& frame : driven) spread = std::max(spread, centredtest::Largest(frame, driven.front()));
  EXPECT_GT(spread, 10.0 * kLevel);
}

}  // namespace
