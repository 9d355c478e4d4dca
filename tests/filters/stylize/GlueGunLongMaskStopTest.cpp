// "KRV Vuzo Zez" along a star mask of 4096 vertices reaching 46000 pixels from the layer: a
// frame's stroke takes hundreds of thousands of samples, so the setup's walk and the height
// map's blobs ask the host whether to stop every few thousand samples. A stop from any check
// on answers 517 within a few more checks and leaves the output as the host cleared it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/gluegun/GlueGunFilter.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "testhost/LayerMasks.h"

using namespace GlueGunFilterNS;
using namespace gluegunids;

namespace {

using filtertest::HostedFilter;

class GlueGunLongMaskStopTest : public filtertest::FilterHostTest {};

constexpr int kW = 64, kH = 48;
// Host times are whole units and a sample's position follows its time: a fine time scale
// (a frame of 10^6 units) spreads a frame's samples along the path.
constexpr int32_t kSecond = 30000000;
constexpr int32_t kFrame = 1000000;

// Tips at ±32767 (46000 pixels from the layer's corner), inner points near its centre.
std::vector<std::pair<double, double>> Star(int vertices) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2.0 * std::numbers::pi * double(i) / double(vertices);
    const double r = i % 2 == 0 ? 32767.0 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))) : 20.0;
    points.emplace_back(std::clamp(32.0 + r * std::cos(a), -32767.0, 32767.0),
                        std::clamp(24.0 + r * std::sin(a), -32767.0, 32767.0));
  }
  return points;
}

struct Stopped {
  PF_Err err = 0;
  int64_t checks = 0;
  std::vector<Pix> pixels;
};

// One render at 1 s, "Position" keyed 0° to 360° over that second, the host answering stop from
// check `stopAt` on (0: never).
Stopped Render(int64_t stopAt) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(centredtest::Stripes(kW, kH));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::EffectSettings& s = hosted.effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = kFrame;
  s.mLocalTimeStep = kFrame;
  s.mTotalTime = 10 * kSecond;
  s.mCurrentTime = kSecond;
  hosted.effect.Masks().Add(1, testhost::PolygonShape(Star(4096), false));
  hosted.SetPopup(kPathTypeID, 1);
  hosted.effect.Params().SetFixed(hosted.IndexOf(kPositionID), 0, 0);
  hosted.effect.Params().SetFixed(hosted.IndexOf(kPositionID), 360, kSecond);
  hosted.SetSlider(kStrokeWidthID, 25);
  hosted.SetSlider(kDensityID, 20);
  hosted.SetSlider(kTimeSpanID, 0.1);
  if (hosted.Has(lightgroup::kNoiseID)) hosted.SetSlider(lightgroup::kNoiseID, 0);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  Stopped r;
  r.err = hosted.dispatcher.Render(s.mCurrentTime, &out);
  r.checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

bool Transparent(const Pix& p) { return p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0; }

}  // namespace

TEST_F(GlueGunLongMaskStopTest, AStopDuringTheLongWalksAnswersAtOnceWithNothingDrawn) {
  const Stopped full = Render(0);
  ASSERT_EQ(full.err, 0);
  long painted = 0;
  for (const Pix& p : full.pixels) painted += Transparent(p) ? 0 : 1;
  ASSERT_GT(painted, 0) << "the stroke paints the layer; checks " << full.checks;
  // The walks over the samples ask many times: far more than the few checks around them.
  ASSERT_GT(full.checks, 60);
  // Stops within the setup's walk and the height map's blobs, before any pixel is written.
  for (int64_t at : {int64_t(4), full.checks / 4, full.checks / 2}) {
    const Stopped s = Render(at);
    EXPECT_EQ(s.err, PF_Interrupt_CANCEL) << at;
    // Answered within a few checks of the first stop.
    EXPECT_LE(s.checks, at + 3) << at;
    long drawn = 0;
    for (const Pix& p : s.pixels) drawn += Transparent(p) ? 0 : 1;
    EXPECT_EQ(drawn, 0) << at;
  }
}
