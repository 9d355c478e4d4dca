// "KRV Diro Viver" through the test host: its 84 rows with the stored identifiers and
// descriptions on both hosts, its answers, the supervision of the scatters and of "Apply
// PixelChooser", the handles about "Source Position", the travel from time 0, a zero step, the
// chooser thinning the spheres or mixing the result, and "Mix with Original".
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/particle/diroviver/StarBurstFilter.h"
#include "filters/particle/diroviver/StarBurstParams.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"

namespace {

using distorttest::OwnRow;
using filtertest::HostedFilter;
using namespace StarBurstFilterNS;
using Setting = std::function<void(HostedFilter&)>;

class DiroViverFilterTest : public filtertest::FilterHostTest {};

constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kCheckbox = 17, kPopup = 18, kPercent = 39;
using R = distorttest::Range;
const R kUnit{0, 1};

// The first column is the row's index in the filter's table, the second its identifier there and
// the third the identifier the host stores. The last two differ where the stored one is a small
// number: "Y Scatter" is 0x7B0078 in the table and 1 in storage. Indices 3 and 9 are left out
// here; the test below checks their identifiers by hand.
const OwnRow kRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {4, 0x7B0076, 0x7B0076, "Scatter Linking", kPopup, {}, {}, {}, 0, 0, 3},
    {5, 0x7B0079, 0x7B0079, "Depth Scatter", kSlider, R{-100, 100}, R{0, 1}, R{-5, 5}, 1, 0, 3},
    {6, 0x7B0077, 0x7B0077, "X Scatter", kSlider, R{-100, 100}, R{0, 1}, R{-5, 5}, 1, 0, 3},
    {7, 0x7B0078, 1, "Y Scatter", kSlider, R{-100, 100}, R{0, 1}, R{-5, 5}, 1, 0, 3},
    {8, 0x84001B, 0x84001B, "Random Seed", kSlider, R{0, 32000}, R{0, 32000}, R{0, 32000}, 0, 0, 0},
    {10, 0x7B0018, 2, "Speed", kSlider, R{-5, 5}, R{-2, 2}, R{-5, 5}, 1, 0, 2},
    {11, 0x7B007A, 3, "Phase", kAngle, R{-35999, 35999}, R{-360, 360}, R{-360, 360}, 0, 0, 2},
    {12, 0x7B007B, 4, "Grid Spacing", kSlider, R{0.25f, 32}, R{1, 6}, R{0.25f, 10}, 4, 0, 2, 0x02},
    {13, 0x7B0019, 5, "Size", kSlider, R{0, 25}, R{0.25f, 3}, R{0, 10}, 1, 0, 2},
    {14, 0x7B007C, 0x7B007C, "Source Position", kPoint, kUnit, kUnit, kUnit, 0.5f, 0, 2, 0x20, 0.5f},
    {15, 0x7B007E, 6, "Mix with Original", kPercent, kUnit, kUnit, kUnit, 0, 0, 1},
    {16, 0x840026, 0x840026, "Apply PixelChooser", kPopup, {}, {}, {}, 0, 0, 2},
};

TEST_F(DiroViverFilterTest, TableAndDescriptionsOnBothHosts) {
  distorttest::ForEachDescribingHost(kFilterID, [&](HostedFilter& hosted, FilterShell& shell,
                                                    const ParamDescription& map, bool limited) {
    EXPECT_EQ(shell.GetNumberOfParams(), 84);
    distorttest::ExpectHeaderAndOwnRows(shell, hosted.effect.Params(), map, "KRV Diro Viver", kRows, limited);
    const AEParamInfo* table = shell.GetAEParamInfoArray();
    // The order of the choices fixes the popup's values: 0 links all, 1 links X and Y, 2 leaves
    // the three scatters independent. The supervision test relies on these numbers.
    EXPECT_STREQ(table[4].mText, "Link All|Link XY|Fully Independent");
    EXPECT_STREQ(table[16].mText, "Mix with Original|Post Mask with Transparency");
    EXPECT_EQ(table[3].mParamID, 0x7B0074u);
    EXPECT_STREQ(table[3].mName, "Scatter");
    EXPECT_EQ(table[9].mParamID, 0x7B0075u);
    EXPECT_EQ(table[17].mParamID, 0x400828u);
    // With 84 rows the last valid index is 83, so these checks pin identifiers at places between
    // the filter's own rows and the very end of the table.
    EXPECT_EQ(table[53].mParamID, 0x400829u);
    EXPECT_EQ(table[54].mParamID, 0x610021u);
    EXPECT_EQ(table[83].mParamID, 0x61001Cu);
  });
}

TEST_F(DiroViverFilterTest, FilterAnswers) {
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    EXPECT_EQ(shell.GetMyOutFlags(), PF_OutFlags(0x6));
    EXPECT_EQ(shell.GetOutFlags2(), PF_OutFlags2(0x1000));
    EXPECT_EQ(shell.GetFilterNameStringID(), 276);
    EXPECT_STREQ(shell.GetFilterName(), "KRV Diro Viver");
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Particle");
    EXPECT_EQ(shell.GetThumbnailId(), 9000);
    EXPECT_TRUE(shell.HasMotionTracker());
    EXPECT_FALSE(shell.CanReadVersion1SequenceData());
    EXPECT_TRUE(shell.NeedsTransparentDestImage());
    EXPECT_EQ(shell.GetNumberRTLayersinAVX(), 2);
    EXPECT_EQ(shell.GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(shell.GetFieldRenderPopupContent(), 2);
    // The list ends at -1, so -1 as its first entry means that no control is listed.
    EXPECT_EQ(shell.GetCheckOutControls()[0], -1);
    // The controls follow the order of table rows 3 to 15, including the identifiers of rows 3 and
    // 9. "Show Overlay Controls" and "Apply PixelChooser" are not among them, and the closing -1
    // is compared too.
    const int ez[] = {0x7B0074, 0x7B0076, 0x7B0079, 0x7B0077, 0x7B0078, 0x84001B, 0x7B0075,
                      0x7B0018, 0x7B007A, 0x7B007B, 0x7B0019, 0x7B007C, 0x7B007E, -1};
    for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(shell.GetEZModeControls()[i], ez[i]) << i;
    // The position is the table row and the value what the host stores for it, so this list must
    // agree with the third column of kRows: row 7 gives 1, row 10 gives 2, row 15 gives 6. A
    // changed value here would break the link to settings already saved.
    const int stored[] = {0, 0x840013, 0x84002E, 0x7B0074, 0x7B0076, 0x7B0079, 0x7B0077, 1,
                          0x84001B, 0x7B0075, 2, 3, 4, 5, 0x7B007C, 6, 0x840026};
    for (short c = 0; c < short(std::size(stored)); ++c) EXPECT_EQ(shell.MapControlIDForHostStorage(c), stored[c]) << c;
    // A cast to a reference throws when the shell is not of this type, so a filter that lost its
    // chooser base fails here and not with a null pointer later.
    auto& chooser = dynamic_cast<AEPixelChooserFilter&>(shell);
    EXPECT_EQ(chooser.GetPCSpecialControlNumber(), 14);
    // Both start as true so that the check for false also proves that the call wrote them.
    bool first = true, second = true;
    shell.HasAVXPreGeometrics(first, second);
    EXPECT_FALSE(first || second);
  });
  hosted.Finish();
}

TEST_F(DiroViverFilterTest, SupervisionFollowsTheLinkingAndTheChooser) {
  HostedFilter hosted{uint32_t(kFilterID)};
  // Set before Setup so that the suites taken during setup are counted as well; the total of
  // problems is read at the end of the test.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  struct Case {
    int linking;
    bool x, y;
  };
  // The last case goes back to 0 to show that the scatters are disabled again, not just enabled
  // once. X follows linking 1 and 2, Y only 2, and depth stays enabled throughout.
  for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{0, false, false}}) {
    stylizetest::ChangePopup(hosted, kScatterLinkingID, c.linking);
    EXPECT_EQ(hosted.Enabled(kXScatterID), c.x) << c.linking;
    EXPECT_EQ(hosted.Enabled(kYScatterID), c.y) << c.linking;
    EXPECT_TRUE(hosted.Enabled(kDepthScatterID));
  }
  for (int chooser : {0, 1, 0}) {
    stylizetest::ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    EXPECT_EQ(hosted.Enabled(kApplyChooserID), chooser != 0) << chooser;
  }
  // Changing the enabled state must leave the control's declared name as it was.
  EXPECT_STREQ(hosted.Declared(kXScatterID).name, "X Scatter");
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

TEST_F(DiroViverFilterTest, TwoHandlesAboutTheSourcePosition) {
  struct Call {
    int param, centre;
    Pix32 colour;
    float angle;
  };
  // Stores each handle's arguments and does not call the base method, so the test sees what the
  // filter asks for without any drawing.
  class Recorder : public ContainerOverlay {
   public:
    using ContainerOverlay::ContainerOverlay;
    void AddXYMasterOverlay(int param, Pix32 colour, float angle, int centre, Vector2 anchor) override {
      EXPECT_EQ(anchor.x, 0.5f);
      calls.push_back({param, centre, colour, angle});
    }
    std::vector<Call> calls;
  };
  HostedFilter hosted{uint32_t(kFilterID)};
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // The recorder lives only inside the host call, so its list is copied out before the call ends.
  // Each use registers the handles afresh, which lets the test compare the state before and after
  // the checkbox changes.
  auto widgets = [&hosted] {
    std::vector<Call> calls;
    filtertest::InCall(hosted, [&](FilterShell& shell) {
      Recorder recorder(nullptr, shell);
      shell.RegisterGenericWidgets(nullptr, recorder);
      calls = recorder.calls;
    });
    return calls;
  };
  const std::vector<Call> calls = widgets();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].param, 0x7B0018);
  EXPECT_EQ(calls[0].angle, 15.0f);
  EXPECT_EQ(std::memcmp(&calls[0].colour, &kOverlayColorRed, sizeof(Pix32)), 0);
  EXPECT_EQ(calls[1].param, 0x7B0019);
  EXPECT_EQ(calls[1].angle, -15.0f);
  EXPECT_EQ(std::memcmp(&calls[1].colour, &kOverlayColorBlue, sizeof(Pix32)), 0);
  for (const Call& c : calls) EXPECT_EQ(c.centre, 0x7B007C);
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(widgets().empty());
  hosted.Finish();
}

// ---- renders ----

constexpr int kW = 48, kH = 36;
constexpr int32_t kScale = 2400, kStep = 100;  // 24 frames per second

// Opaque everywhere, with red rising by column and green by row, so a pixel that came back from
// the source can be told by its place: column 20 has red 20 / 48. The time is ignored, so frames
// differ only by what the filter does.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) { return PF_PixelFloat{1.0f, float(x) / kW, float(y) / kH, 0.5f}; };
  return layer;
}

// The registry creates the filter through a plain function, which leaves the test no instance to
// ask; the travel is handed over through this global. The value -1 means that no render has
// reported one.
float gTravel = -1;
class WatchedDiro : public StarBurstFilter {
 public:
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override {
    const PF_Err err = StarBurstFilter::Render(source, dest);
    gTravel = LastTravel();
    return err;
  }
};
FilterShell* CreateWatched() { return new WatchedDiro(); }

struct Rendered {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  float travel = -1;
};

// Renders one frame with the watched filter in the registry and returns the error, the pixels
// without row padding, and the travel. Times are in units of 1 / 2400 second, so 2400 is one
// second. The checks inside are EXPECT, as ASSERT cannot be used in a function that returns a
// value; the run therefore goes on to restore the registry.
Rendered RenderAt(int32_t now, const Setting& set, int32_t step = kStep) {
  {
    HostedFilter first{uint32_t(kFilterID)};
    EXPECT_EQ(first.dispatcher.Setup(), 0);
    first.Finish();
  }
  // Held as a copy, since the next line replaces the entry and the real functions are needed again
  // at the end. The lookup throws if the filter is not registered.
  const AEFilterFunctions real = AERegistry::sAEFilterMap().at(kFilterID);
  AERegistry::RegisterFilter(kFilterID, &CreateWatched, real.callbacks);
  gTravel = -1;
  Rendered r;
  {
    HostedFilter hosted{uint32_t(kFilterID)};
    hosted.BindSource(Picture());
    EXPECT_EQ(hosted.dispatcher.Setup(), 0);
    testhost::EffectSettings& s = hosted.effect.Settings();
    s.mTimeScale = kScale;
    s.mTimeStep = kStep;
    // Only the local step follows the argument; the other step stays at one frame. A test can thus
    // pass 0 here without touching the rest of the timing.
    s.mLocalTimeStep = step;
    s.mTotalTime = 10 * kScale;
    s.mCurrentTime = now;
    set(hosted);
    testhost::OwnedWorld out;
    r.err = hosted.dispatcher.Render(now, &out);
    const PF_LayerDef& w = out.World();
    for (int y = 0; y < w.height; ++y) {
      // Rows may be longer in memory than their visible width, so each is found through rowbytes
      // and only its width is copied. The result is packed, which is why the tests may index it as
      // y * kW + x.
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      r.pixels.insert(r.pixels.end(), row, row + w.width);
    }
    out.Release();
    hosted.Finish();
  }
  // Runs after the inner block has destroyed the hosted filter, so later tests create the real one
  // again.
  AERegistry::RegisterFilter(kFilterID, real.create, real.callbacks);
  r.travel = gTravel;
  return r;
}

void Plain(HostedFilter&) {}

TEST_F(DiroViverFilterTest, TheTravelFromTimeZero) {
  // Speed 1 for one second covers half of the 65536-unit cycle.
  EXPECT_NEAR(RenderAt(2400, Plain).travel, 32768.0f, 1e-2);
  EXPECT_NEAR(RenderAt(2400, [](HostedFilter& h) { h.SetSlider(kSpeedID, 0); }).travel, 0.0f, 1e-6);
  // Keyed linearly from 0 to 2 over the first second: the frames' speeds summed (0 + 1/12 + …
  // + 23/12 = 23), half a cycle less a frame's part, not a whole cycle.
  const Rendered keyed = RenderAt(2400, [](HostedFilter& h) {
    h.effect.Params().SetFixed(h.IndexOf(kSpeedID), 0, 0);
    h.effect.Params().SetFixed(h.IndexOf(kSpeedID), 2, 2400);
  });
  // Each frame adds its speed times 32768 / 24, about 1365.33 units, so 23 gives about 31402.67.
  // Multiplying the speed at the end, 2, by the elapsed second would give 65536 instead.
  EXPECT_NEAR(keyed.travel, 23.0 / 24.0 * 32768.0, 1.0);
  // Speed 0 freezes the picture.
  const Rendered a = RenderAt(1200, [](HostedFilter& h) { h.SetSlider(kSpeedID, 0); });
  // Half a second against one and a half: any travel left at speed 0 would move the spheres
  // between the two.
  const Rendered b = RenderAt(3600, [](HostedFilter& h) { h.SetSlider(kSpeedID, 0); });
  EXPECT_EQ(std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(Pix)), 0);
}

TEST_F(DiroViverFilterTest, AZeroStepLeavesTheFrameClear) {
  // The source is opaque, so a clear frame also shows that nothing of it was copied to the output.
  const Rendered r = RenderAt(2400, Plain, 0);
  EXPECT_EQ(r.err, 0);
  for (const Pix& p : r.pixels) ASSERT_EQ(p.alpha, 0);
}

// Counts over four corner squares of 6 × 6 pixels, 144 in all, by mirroring each place in the
// first square across the width and the height.
int CornerPixelsDrawn(const Rendered& r) {
  int drawn = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      for (auto [cx, cy] : {std::pair{x, y}, std::pair{kW - 1 - x, y}, std::pair{x, kH - 1 - y}, std::pair{kW - 1 - x, kH - 1 - y}})
        drawn += r.pixels[size_t(cy * kW + cx)].alpha != 0;
  return drawn;
}

TEST_F(DiroViverFilterTest, TheChooserThinsTheSpheresOrMixesTheResult) {
  // Under the default linking the X and Y scatters follow depth, so 0 here puts every sphere on
  // its cell and makes the places below predictable.
  auto atRest = [](HostedFilter& h) { h.SetSlider(kDepthScatterID, 0); };
  auto oval = [atRest](int use) {
    // Captures by value, because the returned function runs after oval has ended and its parameter
    // is gone.
    return [=](HostedFilter& h) {
      atRest(h);
      h.SetPopup(pixelchooser::kViewModeID, 1);
      h.SetPopup(pixelchooser::kShapeID, 3);  // "Inside Oval"
      h.SetPopup(kApplyChooserID, use);
    };
  };
  const Rendered plain = RenderAt(0, atRest);
  EXPECT_GT(CornerPixelsDrawn(plain), 0);
  // Post mask: each sphere's alpha times the weight at its centre. The oval spans "Point 1"
  // (0.5, 0.5) to "Point 2" (0.95, 0.95): the spheres of the left half vanish, the one at
  // (36, 28) inside it stays, and none grows.
  const Rendered masked = RenderAt(0, oval(kPostMask));
  EXPECT_EQ(masked.err, 0);
  for (size_t i = 0; i < masked.pixels.size(); ++i) ASSERT_LE(masked.pixels[i].alpha, plain.pixels[i].alpha) << i;
  // The oval starts at column 24. Cells are 8 apart, so the nearest centres to its left are at
  // column 20 and their spheres, about 3 in radius, reach column 22; columns 0 to 21 are checked.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW / 2 - 2; ++x) ASSERT_EQ(masked.pixels[size_t(y * kW + x)].alpha, 0) << x << "," << y;
  // The oval's middle is at about (34.8, 26.1), so this centre lies well inside it and must keep
  // more than half its alpha.
  const size_t inside = size_t(28 * kW + 36);
  ASSERT_GT(plain.pixels[inside].alpha, 0);
  EXPECT_GT(double(masked.pixels[inside].alpha), 0.5 * double(plain.pixels[inside].alpha));
  // The mix by the weights brings the source back outside the oval: opaque corners.
  const Rendered mixed = RenderAt(0, oval(kMixWithOriginal));
  // The nearest sphere is centred at (4, 4) with a radius of about 3 and does not reach this
  // pixel, so its alpha can only come from the source.
  EXPECT_EQ(mixed.pixels[0].alpha, BuildTraits::kWhiteLevel);
  // "Mix with Original" 1 without the chooser returns the source.
  const Rendered source = RenderAt(0, [](HostedFilter& h) { h.SetSlider(kMixID, 1); });
  const Pix& p = source.pixels[size_t(10 * kW + 20)];
  EXPECT_EQ(p.alpha, BuildTraits::kWhiteLevel);
  // Compared in float builds only, as integer builds round the colour to levels.
  if constexpr (!BuildTraits::kIsInteger) EXPECT_NEAR(p.red, 20.0f / kW, 1e-5);
}

TEST_F(DiroViverFilterTest, AStopDuringTheBlocksSkipsTheMix) {
  const Rendered r = RenderAt(2400, [](HostedFilter& h) {
    // A full mix would make the whole frame opaque, so the count of opaque pixels tells whether
    // the mix ran after the stop.
    h.SetSlider(kMixID, 1);
    h.host.Abort().FromCall(3);
  });
  EXPECT_NE(r.err, 0);
  // Without the mix the source did not come back.
  int opaque = 0;
  for (const Pix& p : r.pixels) opaque += p.alpha == BuildTraits::kWhiteLevel;
  // The bound is half of the 1728 pixels and not zero, since blocks drawn before the stop may hold
  // opaque spheres.
  EXPECT_LT(opaque, kW * kH / 2);
}

}  // namespace
