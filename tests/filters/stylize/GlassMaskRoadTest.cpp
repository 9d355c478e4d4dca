// "KRV Glass" along the layer's masks, through the test host: the number of strokes each
// "Choose Path" choice makes, and the bump the glue strokes cut out of the layer (its alpha is
// the height with "Channel" "Alpha" and no smoothing), weighted by the chooser with "Modify
// Height" only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/glass/GlassFilter.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "lighting/LightGroupIDs.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerMasks.h"

using namespace GlassFilterNS;
using namespace bumpgroupids;
using namespace gluegunids;

namespace {

constexpr int kW = 64, kH = 48;
constexpr int32_t kSecond = 600;

// What the last render's mask road made.
struct Seen {
  int32_t numMaskPaths = -1;
  bool painted = false;
  std::vector<float> bumpAlpha;  // 0 to 1, rows top first
};
Seen gSeen;

class WatchedGlass : public GlassFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = GlassFilter::Render(source, dest);
    gSeen.numMaskPaths = NumMaskPaths();
    return err;
  }

 protected:
  PF_Err PaintMaskBump(const PixWorld& source, const PixWorld& dest, PixWorld& bump) override {
    const PF_Err err = GlassFilter::PaintMaskBump(source, dest, bump);
    gSeen.painted = true;
    gSeen.bumpAlpha.clear();
    for (long y = 0; y < bump.GetHeight(); ++y) {
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(bump.GetBaseAddress()) +
                                                    ptrdiff_t(y) * bump.GetRowBytes());
      for (long x = 0; x < bump.GetWidth(); ++x) gSeen.bumpAlpha.push_back(float(row[x].alpha) / float(kBuildWhiteLevel));
    }
    return err;
  }
};

FilterShell* CreateWatchedGlass() { return new WatchedGlass(); }

using Polygon = std::vector<std::pair<double, double>>;
const Polygon kMasks[] = {{{4, 4}, {20, 4}, {20, 20}, {4, 20}},
                          {{40, 4}, {60, 4}, {60, 20}, {40, 20}},
                          {{10, 30}, {50, 30}, {50, 44}, {10, 44}}};

// Distance from a pixel centre to the nearest mask outline.
double OutlineDistance(double px, double py) {
  double best = 1e9;
  for (const Polygon& p : kMasks)
    for (size_t i = 0; i < p.size(); ++i) {
      const auto [ax, ay] = p[i];
      const auto [bx, by] = p[(i + 1) % p.size()];
      const double dx = bx - ax, dy = by - ay;
      const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      best = std::min(best, std::hypot(px - (ax + t * dx), py - (ay + t * dy)));
    }
  return best;
}

using Setting = std::function<void(filtertest::HostedFilter&)>;

// Three closed masks, "Position" keyed 0° to 360° over the first second and the frame
// rendered at 1 s (a static position paints nothing), strokes about 4 px wide, noise off.
void ThreeMasks(filtertest::HostedFilter& h) {
  testhost::EffectSettings& s = h.effect.Settings();
  s.mTimeScale = kSecond;
  s.mTimeStep = 100;
  s.mLocalTimeStep = 100;
  s.mTotalTime = 10 * kSecond;
  s.mCurrentTime = kSecond;
  for (int i = 0; i < 3; ++i) {
    const Polygon& p = kMasks[i];
    h.effect.Masks().Add(PF_PathID(i + 1), testhost::PolygonShape(p, false));
  }
  h.SetPopup(kPathTypeID, 1);
  h.effect.Params().SetFixed(h.IndexOf(kPositionID), 0, 0);
  h.effect.Params().SetFixed(h.IndexOf(kPositionID), 360, kSecond);
  h.SetSlider(kStrokeWidthID, 25);  // radius 25 × |(64, 48)| / 500 = 4 px
  h.SetPopup(kChannelID, 3);        // "Alpha"
  h.SetSlider(kSmoothnessID, 0);
  h.SetSlider(lightgroup::kNoiseID, 0);
}

void ChooseSinglePath(filtertest::HostedFilter& h, PF_PathID mask) {
  h.SetPopup(kChoosePathID, kChooseSinglePath);
  PF_ParamDef record = h.effect.Params().Declared(h.IndexOf(kSinglePathID));
  record.u.path_d.path_id = mask;
  h.effect.Params().SetRecord(h.IndexOf(kSinglePathID), record);
}

// Chooser "Inside Rectangle" over the left half, hard edged.
void ChooseLeftHalf(filtertest::HostedFilter& h) {
  constexpr uint32_t kRegionBlendID = 0x61000B;
  h.SetPopup(pixelchooser::kViewModeID, 1);
  h.SetSlider(kRegionBlendID, 0);
  h.SetPopup(pixelchooser::kShapeID, 1);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint1ID), 0, 0);
  h.effect.Params().SetPoint(h.IndexOf(pixelchooser::kPoint2ID), kW / 2.0, kH);
}

class GlassMaskRoadTest : public filtertest::FilterHostTest {
 protected:
  // One render at 1 s with the watched filter in the registry in place of the real one.
  Seen RenderSeen(const Setting& set) {
    filtertest::HostedFilter hosted(kFilterID);
    hosted.BindSource(centredtest::Stripes(kW, kH));
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
    AERegistry::RegisterFilter(kFilterID, &CreateWatchedGlass, real.callbacks);
    ThreeMasks(hosted);
    set(hosted);
    gSeen = Seen{};
    testhost::OwnedWorld out;
    EXPECT_EQ(hosted.dispatcher.Render(hosted.effect.Settings().mCurrentTime, &out), 0);
    AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
    out.Release();
    hosted.Finish();
    return gSeen;
  }
};

float AlphaAt(const Seen& s, int x, int y) { return s.bumpAlpha.at(size_t(y * kW + x)); }

TEST_F(GlassMaskRoadTest, StrokesPerPathChoice) {
  const struct {
    const char* name;
    Setting set;
    int32_t strokes;
  } cases[] = {
      {"All Paths Separate", [](filtertest::HostedFilter& h) { h.SetPopup(kChoosePathID, kAllPathsSeparate); }, 3},
      {"All Paths Combined", [](filtertest::HostedFilter& h) { h.SetPopup(kChoosePathID, kAllPathsCombined); }, 1},
      {"Choose Single Path, mask 2", [](filtertest::HostedFilter& h) { ChooseSinglePath(h, 2); }, 1},
      {"Choose Single Path, none chosen", [](filtertest::HostedFilter& h) { ChooseSinglePath(h, 0); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Seen s = RenderSeen(c.set);
    EXPECT_TRUE(s.painted);
    EXPECT_EQ(s.numMaskPaths, c.strokes);
  }
}

// With "Channel" "Alpha" and "Smoothness" 0 the height is the bump's alpha: 1 along the
// outlines, 0 away from them, fractional only in a band around the stroke's edge.
TEST_F(GlassMaskRoadTest, HeightIsOneInsideTheStrokesAndZeroOutside) {
  const Seen s = RenderSeen([](filtertest::HostedFilter&) {});
  ASSERT_EQ(s.bumpAlpha.size(), size_t(kW * kH));
  constexpr double kRadius = 4.0;
  int core = 0, whole = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double d = OutlineDistance(x + 0.5, y + 0.5);
      const float a = AlphaAt(s, x, y);
      if (d > kRadius + 2) ASSERT_EQ(a, 0.0f) << x << "," << y;
      // Where two dabs meet the core may dip a hair below 1.
      if (d < 1.5) {
        ASSERT_GE(a, 0.99f) << x << "," << y;
        ++core;
        whole += a == 1.0f;
      }
      if (a > 0 && a < 0.9f) ASSERT_GT(d, kRadius - 3) << x << "," << y;
    }
  EXPECT_GT(core, 300);
  EXPECT_GT(whole, core * 9 / 10);
}

// A chooser map with "Modify Height" clips the glue's blobs where the chooser leaves the
// pixels out; without it the blobs stay though the map exists.
TEST_F(GlassMaskRoadTest, ModifyHeightWeightsTheBlobs) {
  for (bool modify : {true, false}) {
    SCOPED_TRACE(modify);
    const Seen s = RenderSeen([&](filtertest::HostedFilter& h) {
      ChooseLeftHalf(h);
      h.SetCheckbox(glassfamily::kModifyHeightID, modify);
    });
    ASSERT_EQ(s.bumpAlpha.size(), size_t(kW * kH));
    EXPECT_EQ(AlphaAt(s, 12, 4), 1.0f);  // mask 1, chosen
    EXPECT_EQ(AlphaAt(s, 50, 4), modify ? 0.0f : 1.0f);  // mask 2, left out
  }
}

}  // namespace
