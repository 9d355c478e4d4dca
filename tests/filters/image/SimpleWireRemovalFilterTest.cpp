// "KRV Simple Wire Removal" through the test host: its table, the identifiers projects store,
// its answers and tracker targets, the supervision of its settings, the other frame that
// Frame Offset checks out of the effect's own input, and the road around the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/image/simplewireremoval/SimpleWireRemovalFilter.h"
#include "filters/image/simplewireremoval/SimpleWireRemovalParams.h"
#include "filters/light/LightFilterTestSupport.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"

namespace {

using filtertest::HostedFilter;
using lighttest::Rendered;
using lighttest::RenderFilter;
using namespace SimpleWireRemovalFilterNS;

constexpr uint32_t kMixID = 0x74;
constexpr int32_t kW = 40, kH = 30;
constexpr int32_t kTimeStep = 100;  // the test host's frame

class SimpleWireRemovalFilterTest : public filtertest::FilterHostTest {};

const stylizetest::OwnRowExpectation kOwn[] = {
    {kPointAXID, "Point A", 2, nullptr},
    {kPointBXID, "Point B", 2, nullptr},
    {kRemovalStyleID, "Removal Style", 4, "Fade|Frame Offset|Displace|Displace Horizontal"},
    {kThicknessID, "Thickness", 1, nullptr},
    {kSlopeID, "Slope", 1, nullptr},
    {kMirrorBlendingID, "Mirror Blending", 1, nullptr},
    {kFramesToOffsetID, "Frames to Offset", 0, nullptr},
    {kMixID, "Mix with Original", 1, nullptr},
};

TEST_F(SimpleWireRemovalFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 83u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_EQ(table[1].mParamID, 1u);
  EXPECT_STREQ(table[1].mName, "KRV Simple Wire Removal");
  EXPECT_EQ(table[2].mParamID, 0x9B0005u);
  EXPECT_EQ(table[7].mParamID, 0x9B0006u);
  stylizetest::ExpectOwnRows(table, 8, kOwn);
  EXPECT_EQ(table[16].mParamID, 0x400828u);
  EXPECT_EQ(table[52].mParamID, 0x400829u);
  EXPECT_EQ(table[53].mParamID, 0x610021u);
  EXPECT_EQ(table[82].mParamID, 0x61001Cu);
}

TEST_F(SimpleWireRemovalFilterTest, DeclarationsStorageAndAnswers) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_TRUE(AERegistry::IsRegistered(kFilterID));
  // Control 1 under 0x840013, the own controls 8 to 14 under 1 to 7; the rest under their rows.
  EXPECT_EQ(hosted.StoredID(1), 0x840013u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(hosted.StoredID(kOwn[i].id), uint32_t(i + 1)) << kOwn[i].name;
  EXPECT_EQ(hosted.StoredID(kMixID), kMixID);
  EXPECT_EQ(hosted.StoredID(0x9B0005), 0x9B0005u);
  // "Removal Style" Displace (the host counts from 1), "Thickness" 0 of 0 .. 100 on a 0 .. 20
  // slider, "Frames to Offset" 2 of -60 .. 60 on -5 .. 5, "Slope" and "Mirror Blending" 0.5.
  EXPECT_EQ(hosted.Declared(kRemovalStyleID).u.pd.num_choices, 4);
  EXPECT_EQ(hosted.Declared(kRemovalStyleID).u.pd.dephault, 3);
  const PF_ParamDef thickness = hosted.Declared(kThicknessID);
  EXPECT_EQ(thickness.u.fd.valid_max, 100 * 65536);
  EXPECT_EQ(thickness.u.fd.slider_max, 20 * 65536);
  EXPECT_EQ(thickness.u.fd.dephault, 0);
  const PF_ParamDef frames = hosted.Declared(kFramesToOffsetID);
  EXPECT_EQ(frames.u.fd.valid_min, -60 * 65536);
  EXPECT_EQ(frames.u.fd.valid_max, 60 * 65536);
  EXPECT_EQ(frames.u.fd.slider_min, -5 * 65536);
  EXPECT_EQ(frames.u.fd.slider_max, 5 * 65536);
  EXPECT_EQ(frames.u.fd.dephault, 2 * 65536);
  for (uint32_t id : {kSlopeID, kMirrorBlendingID}) EXPECT_EQ(hosted.Declared(id).u.fd.dephault, 65536 / 2);
  hosted.Finish();

  const struct {
    uint32_t id;
    double limitedMin, limitedMax;
  } limits[] = {{kThicknessID, 0, 50}, {kFramesToOffsetID, -30, 30}};
  stylizetest::ExpectFinalCutLimits(kFilterID, limits);

  SetCurrentParamDesciption(unsigned(kFilterID), true, true);
  SimpleWireRemovalFilter filter;
  EXPECT_EQ(filter.GetNumberOfParams(), 83);
  EXPECT_EQ(filter.GetMyOutFlags(), 0);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetThumbnailId(), 9000);
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Image");
  EXPECT_TRUE(filter.HasMotionTracker());
  EXPECT_TRUE(filter.HasSplitScreenAuto());
  EXPECT_EQ(filter.GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(filter.GetFieldRenderPopupContent(), 2);
  EXPECT_EQ(filter.MapControlIDForHostStorage(8), 1);
  EXPECT_EQ(filter.MapControlIDForHostStorage(14), 7);
  EXPECT_EQ(filter.MapControlIDForHostStorage(15), int(kMixID));
  EXPECT_EQ(filter.MapControlIDForHostStorage(3), int(sParamArray()[3].mParamID));
}

TEST_F(SimpleWireRemovalFilterTest, TheTrackerDrivesEitherPoint) {
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Point A|Point B", {0, 0x610005, kPointAXID, kPointBXID});
}

TEST_F(SimpleWireRemovalFilterTest, TheStyleEnablesItsSettings) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const struct {
    int style;
    bool frames, mirror;
  } cases[] = {{kStyleFade, false, false},
               {kStyleFrameOffset, true, false},
               {kStyleDisplace, false, true},
               {kStyleDisplaceHorizontal, false, true}};
  for (const auto& c : cases) {
    stylizetest::ChangePopup(hosted, kRemovalStyleID, c.style);
    EXPECT_EQ(hosted.Enabled(kFramesToOffsetID), c.frames) << c.style;
    EXPECT_EQ(hosted.Enabled(kMirrorBlendingID), c.mirror) << c.style;
    EXPECT_TRUE(hosted.Enabled(kThicknessID)) << c.style;
  }
  hosted.Finish();
}

// A layer whose colour tells its frame: frame f has red f / 5 and green 1 - f / 5, so a pixel
// shows which frame it came from.
testhost::LayerSource SixFrames() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t time, int32_t x, int32_t) {
    const float f = float(time / kTimeStep);
    return PF_PixelFloat{0.6f + 0.01f * float(x), f / 5.0f, 1.0f - f / 5.0f, 0.5f};
  };
  return layer;
}

double FrameOf(const Pix& p) { return std::round(double(p.red) / kBuildWhiteLevel * 5.0); }

struct FrameRender {
  std::vector<Pix> pixels;
  PF_Err err = 0;
  std::vector<int32_t> checkouts;  // times of the input layer's checkouts
};

// Frame `frame` of the six-frame layer with Frame Offset at `offset` frames, "Thickness" 4 and
// a hard edge; the allocator refuses after `worlds` worlds (-1: never).
FrameRender RenderFrame(int32_t frame, double offset, int style = kStyleFrameOffset, int32_t worlds = -1) {
  HostedFilter hosted(kFilterID);
  hosted.BindSource(SixFrames());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kRemovalStyleID, style);
  hosted.SetSlider(kThicknessID, 4);
  hosted.SetSlider(kSlopeID, 1);
  hosted.SetSlider(kFramesToOffsetID, offset);
  FrameRender r;
  hosted.host.SetCheckoutHook([&](testhost::Effect&, PF_ParamIndex index, int32_t time) {
    if (index == 0) r.checkouts.push_back(time);
  });
  testhost::OwnedWorld out;
  hosted.host.Worlds().FailAllocationAfter(worlds);
  r.err = hosted.dispatcher.Render(frame * kTimeStep, &out);
  hosted.host.Worlds().FailAllocationAfter(-1);
  hosted.host.SetCheckoutHook({});
  if (r.err == 0) r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

TEST_F(SimpleWireRemovalFilterTest, FrameOffsetShowsTheOtherFrameInTheBand) {
  // The default wire runs down the middle column 20 from row 22.5 to 7.5: (19, 15) lies one
  // pixel off it, (10, 15) far outside.
  const size_t inBand = 15 * kW + 19, outside = 15 * kW + 10;
  const struct {
    double offset;
    double shown;
    int32_t time;
  } cases[] = {{2, 4, 400}, {-1.5, 1, 100}, {0.5, 3, 300}, {-2, 0, 0}};
  for (const auto& c : cases) {
    const FrameRender r = RenderFrame(2, c.offset);
    ASSERT_EQ(r.err, 0) << c.offset;
    EXPECT_EQ(FrameOf(r.pixels[inBand]), c.shown) << c.offset;
    EXPECT_EQ(FrameOf(r.pixels[outside]), 2) << c.offset;
    // The host's own checkouts of the frame being rendered come first; the filter's is last.
    ASSERT_FALSE(r.checkouts.empty()) << c.offset;
    EXPECT_EQ(r.checkouts.back(), c.time) << c.offset;
    for (size_t i = 0; i + 1 < r.checkouts.size(); ++i) EXPECT_EQ(r.checkouts[i], 200) << c.offset;
  }
  // Less than half a frame away is this frame: the band keeps the source.
  const FrameRender same = RenderFrame(2, 0.3);
  ASSERT_EQ(same.err, 0);
  EXPECT_EQ(FrameOf(same.pixels[inBand]), 2);
  // The other styles check out nothing beyond the host's own.
  EXPECT_EQ(RenderFrame(2, 2, kStyleFade).checkouts.size(), RenderFrame(2, 2).checkouts.size() - 1);
}

TEST_F(SimpleWireRemovalFilterTest, AFailedCheckoutFailsTheRender) {
  // The first allocation count at which Displace still renders and Frame Offset, which asks
  // for one world more, cannot check its frame out.
  bool found = false;
  for (int32_t worlds = 0; worlds < 12 && !found; ++worlds) {
    if (RenderFrame(2, 2, kStyleDisplace, worlds).err != 0) continue;
    const FrameRender failed = RenderFrame(2, 2, kStyleFrameOffset, worlds);
    if (failed.err == 0) continue;
    found = true;
    EXPECT_EQ(failed.err, PF_Err_OUT_OF_MEMORY);
  }
  EXPECT_TRUE(found);
}

TEST_F(SimpleWireRemovalFilterTest, TheTrackerMovesPointA) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  auto tracked = [](bool track, double x, double y) {
    return [=](HostedFilter& h) {
      h.SetSlider(kThicknessID, 3);
      h.SetPopup(kRemovalStyleID, kStyleFade);
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), 31, 7);
      h.effect.Params().SetPoint(h.IndexOf(kPointAXID), x, y);
      if (track) {
        h.SetPopup(AEMotionTrackerFilter::kApplyID, 2);
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    };
  };
  const std::vector<Pix> moved = RenderFilter(kFilterID, tracked(true, 10, 25)).pixels;
  // The tracked point reaches the key frame through the host's fixed point: within a level.
  EXPECT_LE(centredtest::Largest(moved, RenderFilter(kFilterID, tracked(false, 31, 7)).pixels), lighttest::kLevel);
  EXPECT_FALSE(lighttest::Same(moved, RenderFilter(kFilterID, tracked(false, 10, 25)).pixels));
}

TEST_F(SimpleWireRemovalFilterTest, MixWithTheSourceAndStops) {
  auto wire = [](double mix) {
    return [=](HostedFilter& h) {
      h.SetSlider(kThicknessID, 6);
      h.SetPopup(kRemovalStyleID, kStyleFade);
      h.SetSlider(kMixID, mix);
    };
  };
  const std::vector<Pix> source = RenderFilter(kFilterID, [](HostedFilter&) {}).pixels;  // "Thickness" 0
  const std::vector<Pix> effect = RenderFilter(kFilterID, wire(0)).pixels;
  EXPECT_FALSE(lighttest::Same(effect, source));
  EXPECT_TRUE(lighttest::Same(RenderFilter(kFilterID, wire(100)).pixels, source));
  // Halfway, alpha-aware: alpha halfway, colour weighted by alpha (a faded pixel keeps its
  // colour, so the colour stays).
  const std::vector<Pix> half = RenderFilter(kFilterID, wire(50)).pixels;
  const double tolerance = BuildTraits::kIsInteger ? 1.0 : 1e-5;
  for (size_t i = 0; i < source.size(); ++i) {
    EXPECT_NEAR(double(half[i].alpha), 0.5 * (double(source[i].alpha) + double(effect[i].alpha)), tolerance) << i;
    if (effect[i].alpha != 0) {
      EXPECT_NEAR(double(half[i].red), double(source[i].red), tolerance) << i;
    }
  }
  EXPECT_EQ(RenderFilter(kFilterID, wire(0), 1).err, PF_Interrupt_CANCEL);
}

}  // namespace
