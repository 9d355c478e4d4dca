// "KRV Veruz Oriz" with its Beat Reactor through the test host: a sound layer on "Ramp
// Stretch" moves the ramp over the seconds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/edges/veruzoriz/PowerRampFilter.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeRoadLayers.h"
#include "reactor/ReactorParamIds.h"

namespace {

using filtertest::HostedFilter;
using namespace PowerRampFilterNS;

constexpr int kApplyRampStretch = 2;  // "Unused|Cycle Phase|Ramp Stretch"

class PowerRampReactor : public filtertest::FilterHostTest {};

std::vector<Pix> RenderAt(int32_t time, bool react) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(lighttest::Picture());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kRampCycle, kCycleMirror);
  if (react) {
    hosted.effect.Params().BindLayer(hosted.IndexOf(GEN2::kBRHostSoundLayer),
                                     std::make_shared<testhost::LayerSource>(stylizetest::RisingAndFallingTone()));
    hosted.SetCheckbox(GEN2::kBREnable, true);
    hosted.SetPopup(GEN2::kBRApplyParameter, kApplyRampStretch);
    hosted.SetPopup(GEN2::kBRShowGraph, 1);  // "No"
  }
  testhost::OwnedWorld out;
  EXPECT_EQ(hosted.dispatcher.Render(time, &out), 0);
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

TEST_F(PowerRampReactor, ASoundLayerOnRampStretchMovesTheRamp) {
  const std::vector<int32_t> times = {0, 2400, 4800, 7200};
  std::vector<std::vector<Pix>> still, driven;
  for (int32_t t : times) still.push_back(RenderAt(t, false)), driven.push_back(RenderAt(t, true));
  for (const auto& frame : still) EXPECT_TRUE(lighttest::Same(frame, still.front()));
  double spread = 0.0;
  for (const auto& frame : driven) spread = std::max(spread, centredtest::Largest(frame, driven.front()));
  EXPECT_GT(spread, 10.0 * lighttest::kLevel);
}

}  // namespace
