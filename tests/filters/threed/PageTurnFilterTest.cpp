// What "KRV Page Turn" answers around its parameters: the own rows and
// descriptions (limited or not), the identifiers the host stores, the tracker's
// rows in their place and the tracker driving "Fold Edge Position", the
// identity hooks, the widgets, and the render entry's "Back Face" layer
// (another size, none, a refused check-out).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chooser/AEPixelChooserFilter.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortHostRender.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/distort/WidgetRecorder.h"
#include "filters/threed/pageturn/KRVPageTurnFilter.h"
#include "params/ParamDescription.h"
#include "shell/FilterShell.h"
#include "shell/registry/AERegistry.h"
#include "testhost/LayerSource.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

namespace {

using namespace KRVPageTurnFilterNS;
using distorttest::ExpectDescription;
using distorttest::OwnRow;
using distorttest::Range;
using distorttest::Widget;

// Nothing reads this value. Its initialiser calls into the filter's own code, so the linker has to
// bring that code into the test program, where the hosts below look the filter up by kFilterID.
[[maybe_unused]] const size_t kLinked = sParamArray().size();

constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kColour = 12, kCheckbox = 17, kPopup = 18, kLayer = 19;
// kTurn stops one degree short of a hundred turns (100 x 360 = 36000), while kDial covers one turn
// either way.
constexpr Range kUnit{0, 1}, kTurn{-35999, 35999}, kDial{-360, 360};

// Each entry starts with the row index, the parameter's identifier and the identifier the host
// stores for it. The stored ones run 1 to 4, then 6 and 7; row 7, "Back Face", holds the missing 5
// and is checked by hand in the first test. The paper default 0xB4C4C4FF reads as blue 180, green
// 196, red 196 and alpha 255.
const OwnRow kOwn[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, kFoldEdgePositionID, 1, "Fold Edge Position", kPoint, kUnit, kUnit, kUnit, 0.75f, 0, 2, 0x20, 0.5f},
    {4, kFoldDirectionID, 2, "Fold Direction", kAngle, kTurn, kDial, kDial, -60, 0, 1},
    {5, kFoldRadiusID, 3, "Fold Radius", kSlider, Range{4, 1000}, Range{4, 100}, Range{4, 250}, 50, 0, 1},
    {6, kLightDirectionID, 4, "Light Direction", kAngle, kTurn, kDial, kDial, -60, 0, 1},
    {8, kPaperColorID, 6, "Paper Color", kColour, {}, {}, {}, 0, 0xB4C4C4FF, 2},
    {9, kRenderID, 7, "Render", kPopup, {}, {}, {}, 0, 0, 3},
    {10, kLightIntensityID, 0x8E008A, "Light Intensity", kSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 100, 0,
     1},
};

class PageTurnControls : public filtertest::FilterHostTest {};

TEST_F(PageTurnControls, RowsDescriptionsAndStoredIdentifiersLimitedOrNot) {
  distorttest::ForEachDescribingHost(
      kFilterID, [&](filtertest::HostedFilter& hosted, FilterShell& f, const ParamDescription& map, bool limited) {
        // Rows 0 to 10 come before the tracker and rows 11 to 47 are the tracker's 37, so a row
        // added to either part shifts the fixed indices below.
        ASSERT_EQ(f.GetNumberOfParams(), 48);
        const AEParamInfo* rows = f.GetAEParamInfoArray();
        distorttest::ExpectHeaderAndOwnRows(f, hosted.effect.Params(), map, "KRV Page Turn", kOwn, limited);
        EXPECT_STREQ(rows[9].mText, "Front and Back|Back Only|Front Only");
        // "Back Face": a layer row defaulting to none.
        EXPECT_EQ(rows[7].mParamID, kBackFaceID);
        EXPECT_STREQ(rows[7].mName, "Back Face");
        EXPECT_EQ(rows[7].mFlags, 0x20);
        EXPECT_EQ(rows[7].mHasDefault, 1);
        EXPECT_EQ(rows[7].mDefault, 0xFFFFFFFFu);
        ExpectDescription(map, kBackFaceID, kLayer, {}, {}, 0, 0xFFFFFFFFu);
        // Takes the place left between 4 and 6 in kOwn, so no two of the filter's own rows share a
        // stored identifier.
        EXPECT_EQ(f.MapControlIDForHostStorage(7), 5);
        // The tracker's group from row 11 to the last.
        EXPECT_EQ(rows[11].mParamID, 0x400828u);
        EXPECT_EQ(rows[12].mParamID, 0x400015u);
        EXPECT_EQ(rows[13].mFlags, 0x42) << "Clear Render Cache";
        EXPECT_EQ(rows[36].mParamID, 0x40082Fu) << "Apply";
        EXPECT_EQ(rows[47].mParamID, 0x400829u);
        EXPECT_EQ(f.MapControlIDForHostStorage(11), 0x400828);
        EXPECT_EQ(f.MapControlIDForHostStorage(0), 0);
        EXPECT_EQ(f.MapControlID(47), 0x400829);
        // Row 47 is the last, so 48 and -1 lie just outside the table on either side; both must
        // answer 0.
        EXPECT_EQ(f.MapControlID(48), 0);
        EXPECT_EQ(f.MapControlID(-1), 0);
      });
}

TEST_F(PageTurnControls, IdentityHooks) {
  distorttest::ForEachDescribingHost(kFilterID, [&](filtertest::HostedFilter&, FilterShell& shell,
                                                    const ParamDescription&, bool) {
    FilterShell* f = &shell;
    EXPECT_STREQ(f->GetFilterName(), "KRV Page Turn");
    EXPECT_STREQ(f->GetFilterCategory(), "KRV Perspective");
    EXPECT_EQ(f->GetFilterNameStringID(), 279);
    EXPECT_EQ(f->GetThumbnailId(), 9000);
    EXPECT_EQ(f->GetMyOutFlags(), 0);
    EXPECT_EQ(f->GetOutFlags2(), 0x1000);
    EXPECT_EQ(f->GetNumberRTLayersinAVX(), 3);
    EXPECT_EQ(f->GetFieldRenderDefaultValue(), 0);
    EXPECT_TRUE(f->NeedsTransparentDestImage());
    EXPECT_FALSE(f->HasSplitScreenAuto()) << "no Compare rows";
    // The cast is to a reference, so a filter that is not an AEPixelChooserFilter throws here and
    // fails the test.
    auto& chooser = dynamic_cast<AEPixelChooserFilter&>(*f);
    EXPECT_FALSE(chooser.HasPixelChooserUI());
    EXPECT_TRUE(chooser.UsesNewPCScheme());
    // The closing -1 is part of the comparison, so an extra control at the end of the filter's
    // list is noticed too.
    const std::vector<int> ez = {0x8E0083, 0x8E0085, 0x8E0086, 0x8E0087, 0x8E0088, 0x8E0089, 0x8E006F, 0x8E008A, -1};
    EXPECT_EQ(std::vector<int>(f->GetEZModeControls(), f->GetEZModeControls() + ez.size()), ez);
    // A terminator in first place means the list is empty.
    EXPECT_EQ(f->GetCheckOutControls()[0], -1);
    char about[256] = {};
    EXPECT_EQ(f->About(about), 0);
    // rfind with position 0 can match at the start only, so this asks for a prefix and leaves the
    // rest of the text free.
    EXPECT_EQ(std::string(about).rfind("KRV Page Turn", 0), 0u);
  });
}

// No "PixelChooser" item: item 1 is "Fold Edge Position".
TEST_F(PageTurnControls, TheTrackerDrivesTheFoldEdgePosition) {
  distorttest::ExpectTrackerDrives(kFilterID, "None|Fold Edge Position", {0, kFoldEdgePositionID});
}

TEST_F(PageTurnControls, DialThenRadiusOnlyWithShowOverlayControls) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, {{'r', int(kFoldDirectionID), 0, -1, kOverlayColorRed, 0},
                                                             {'o', int(kFoldRadiusID), 0, -1, kOverlayColorBlue, 0}});
  hosted.Finish();
}

constexpr int kW = 48, kH = 36;
constexpr bool kInteger = BuildTraits::kIsInteger;

// "Back Only" unlit, so every shown pixel is the back's colour as it is.
distorttest::Rendered RenderBackOnly(const testhost::LayerSource* back, int failAllocationsAfter = -1) {
  // The source is bound before Setup and the parameters are set after it.
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(distorttest::Picture(kW, kH));
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kRenderID, kBackOnly);
  hosted.SetSlider(kLightIntensityID, 0);
  // The flap lands pi x R away from the fold. At 6 that is about 19 pixels, well inside the 48 x
  // 36 picture; at the default 50 it would be 157, and no back would reach the flat page.
  hosted.SetSlider(kFoldRadiusID, 6);
  // The binding gets its own copy of the layer, so the caller's may go away. With null, "Back
  // Face" keeps its default of no layer.
  if (back != nullptr)
    hosted.effect.Params().BindLayer(hosted.IndexOf(kBackFaceID), std::make_shared<testhost::LayerSource>(*back));
  testhost::OwnedWorld out;
  distorttest::Rendered r;
  // Armed after the setup and set back to -1 right after the render, so the count covers the
  // render's allocations alone.
  hosted.host.Worlds().FailAllocationAfter(failAllocationsAfter);
  r.err = hosted.Render(out);
  hosted.host.Worlds().FailAllocationAfter(-1);
  // After an error the pixels stay empty and the output is not read.
  if (r.err == 0) {
    const PF_LayerDef& w = out.World();
    for (int y = 0; y < w.height; ++y) {
      // Rows are stepped by rowbytes, since a row may be longer in memory than its visible pixels.
      const Pix* row = reinterpret_cast<const Pix*>(static_cast<const char*>(w.data) + ptrdiff_t(y) * w.rowbytes);
      r.pixels.insert(r.pixels.end(), row, row + w.width);
    }
  }
  out.Release();
  hosted.Finish();
  return r;
}

// The colours of the shown pixels.
std::set<std::vector<double>> ShownColours(const distorttest::Rendered& r) {
  // Colours are compared exactly, so the slightest shading adds an entry. Alpha is left out: a
  // half-covered edge pixel counts as the same colour.
  std::set<std::vector<double>> colours;
  for (const Pix& p : r.pixels)
    if (p.alpha != 0) colours.insert({double(p.red), double(p.green), double(p.blue)});
  return colours;
}

TEST_F(PageTurnControls, BackFaceOfAnySizeOrNoneShowsOnTheBack) {
  // The order is alpha, red, green, blue: opaque green.
  const PF_PixelFloat green{1.0f, 0.0f, 1.0f, 0.0f};
  // Without a layer: the paper colour.
  const distorttest::Rendered none = RenderBackOnly(nullptr);
  ASSERT_EQ(none.err, 0);
  // One colour over the whole back also shows that zero intensity switches the lighting off.
  ASSERT_EQ(ShownColours(none).size(), 1u);
  // The sizes are 96 x 108, 48 x 36 and 16 x 18: larger with other proportions, equal, and
  // smaller.
  for (auto [w, h] : {std::pair{kW * 2, kH * 3}, {kW, kH}, {kW / 3, kH / 2}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const testhost::LayerSource back = testhost::SolidLayer(w, h, green);
    const distorttest::Rendered r = RenderBackOnly(&back);
    ASSERT_EQ(r.err, 0);
    ASSERT_EQ(r.pixels.size(), size_t(kW * kH)) << "the output has the source's size";
    const auto colours = ShownColours(r);
    // Without a shown pixel the loop below would check nothing and pass.
    ASSERT_FALSE(colours.empty());
    // The default paper has red 196 and blue 180, so any paper showing through would lift those
    // channels above 0.
    for (const auto& c : colours) {
      EXPECT_EQ(c[0], 0.0);
      EXPECT_GT(c[1], 0.0);
      EXPECT_EQ(c[2], 0.0);
    }
  }
}

// A check-out the host refuses is the render's result; the layer is checked
// back in on every path (the host reports unbalanced checkouts at the end of
// the command).
TEST_F(PageTurnControls, ARefusedCheckOutIsTheResult) {
  const testhost::LayerSource back = testhost::SolidLayer(kW * 2, kH, PF_PixelFloat{1.0f, 0.0f, 1.0f, 0.0f});
  bool refused = false;
  // Lets 0, 1, 2 and so on allocations succeed before one fails, and stops at the first render
  // that reports an error.
  for (int after = 0; after < 6 && !refused; ++after) {
    const distorttest::Rendered r = RenderBackOnly(&back, after);
    if (r.err != 0) {
      refused = true;
      EXPECT_EQ(r.err, PF_Err_OUT_OF_MEMORY);
    }
  }
  // Six renders without an error would otherwise pass without testing anything.
  EXPECT_TRUE(refused);
}

// Without a track the tracker's point is its own control's: the render is the one with the
// fold placed there.
TEST_F(PageTurnControls, TheTrackerAppliedToTheFoldMovesIt) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  auto render = [](bool tracked, double x, double y) {
    return distorttest::RenderFilter(kFilterID, distorttest::Picture(kW, kH), [&](filtertest::HostedFilter& h) {
      h.SetSlider(kFoldRadiusID, 6);
      // Set in the untracked renders as well, so that they differ from the tracked one only in the
      // fold's position and "Apply".
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), 20.0, 12.0);
      h.effect.Params().SetPoint(h.IndexOf(kFoldEdgePositionID), x, y);
      if (tracked) {
        h.SetPopup(AEMotionTrackerFilter::kApplyID, 1);  // "Fold Edge Position"
        // Setting the popup only stores its value; this call plays the host's notice that the user
        // changed it. A failed ASSERT leaves just this lambda, and the render still runs.
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    });
  };
  // The fold's own control says (36, 18) and the tracker's point (20, 12), so the result tells
  // which of them was used.
  const distorttest::Rendered tracked = render(true, 36.0, 18.0);
  ASSERT_EQ(tracked.err, 0);
  EXPECT_LE(distorttest::Largest(tracked.pixels, render(false, 20.0, 12.0).pixels), kInteger ? 0.0 : 1e-6);
  // The counterpart to the match above: if the fold's position had no effect, that check would
  // pass and this one would fail.
  EXPECT_GT(distorttest::Largest(tracked.pixels, render(false, 36.0, 18.0).pixels), 0.02);
}

}  // namespace
