// The pixel chooser's mask path rasterized for "KRV Vuzo Zez": a star of 4096 vertices whose
// tips reach 46000 pixels from the layer crosses every row with thousands of edges, so
// flattening it and the rasterizer's rows ask the host whether to stop every few thousand
// steps. A stop at any of those checks, asked once, ends the render as stopped (517) within a
// few more checks and leaves the output as the host cleared it; without a stop the chooser's
// map is what it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/stylize/gluegun/GlueGunFilter.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "testhost/LayerMasks.h"

using namespace GlueGunFilterNS;

namespace {

using filtertest::HostedFilter;

class ChooserLongMaskStopTest : public filtertest::FilterHostTest {};

constexpr int kW = 96, kH = 72;

// Tips at ±32767, inner points near the layer's centre.
std::vector<std::pair<double, double>> Star(int vertices) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < vertices; ++i) {
    const double a = 2.0 * std::numbers::pi * double(i) / double(vertices);
    const double r = i % 2 == 0 ? 32767.0 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))) : 20.0;
    points.emplace_back(std::clamp(kW / 2.0 + r * std::cos(a), -32767.0, 32767.0),
                        std::clamp(kH / 2.0 + r * std::sin(a), -32767.0, 32767.0));
  }
  return points;
}

struct Stopped {
  PF_Err err = 0;
  int64_t checks = 0;
  std::vector<Pix> pixels;
};

// One render with the chooser "On" through mask 1 (a star of `vertices`), the host answering
// stop at check `stopAt` only (0: never).
Stopped Render(int vertices, int64_t stopAt) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(centredtest::Stripes(kW, kH));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(hosted.Has(pixelchooser::kMaskID));
  hosted.effect.Masks().Add(1, testhost::PolygonShape(Star(vertices), false));
  hosted.SetPopup(pixelchooser::kViewModeID, 1);
  hosted.SetSlider(pixelchooser::kRegionBlendID, 0);
  PF_ParamDef mask = hosted.effect.Params().ValueAt(hosted.IndexOf(pixelchooser::kMaskID), 0);
  mask.u.path_d.path_id = 1;
  hosted.effect.Params().SetRecord(hosted.IndexOf(pixelchooser::kMaskID), mask);
  if (hosted.Has(lightgroup::kNoiseID)) hosted.SetSlider(lightgroup::kNoiseID, 0);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  Stopped r;
  r.err = hosted.dispatcher.Render(hosted.effect.Settings().mCurrentTime, &out);
  r.checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

bool Transparent(const Pix& p) { return p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0; }

}  // namespace

TEST_F(ChooserLongMaskStopTest, AStopDuringTheMasksRasterizationAnswersAtOnceWithNothingDrawn) {
  const Stopped full = Render(4096, 0);
  ASSERT_EQ(full.err, 0);
  long painted = 0;
  for (const Pix& p : full.pixels) painted += Transparent(p) ? 0 : 1;
  ASSERT_GT(painted, 0);
  // A small mask asks only the render's own few checks; the long one's rows ask far more.
  const Stopped small = Render(8, 0);
  ASSERT_EQ(small.err, 0);
  ASSERT_GT(full.checks, small.checks + 40) << small.checks;
  // A stop asked once, at a check inside the rasterization, is kept to the end of the render.
  for (int64_t at : {small.checks + 2, (small.checks + full.checks) / 2, full.checks - small.checks}) {
    const Stopped s = Render(4096, at);
    EXPECT_EQ(s.err, PF_Interrupt_CANCEL) << at;
    EXPECT_LE(s.checks, at + 3) << at;
    long drawn = 0;
    for (const Pix& p : s.pixels) drawn += Transparent(p) ? 0 : 1;
    EXPECT_EQ(drawn, 0) << at;
  }
}
