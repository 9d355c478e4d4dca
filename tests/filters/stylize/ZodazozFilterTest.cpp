// "KRV Zodazoz" through the test host: its 161 rows row by row with the identifiers projects
// store and the ranges a Final Cut host gets, its answers, the supervision of its controls,
// its two widgets, the tracker's targets, the "Smoother" and "Web" render paths against the
// renderer on resampled images, the Beat Reactor driving its parameters, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ZodazozReference.h"
#include "ZodazozTestHost.h"
#include "filters/FilterHostFixture.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortHostRender.h"
#include "filters/distort/DistortReactorCheck.h"
#include "filters/distort/DistortReference.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/distort/WidgetRecorder.h"
#include "filters/stylize/zodazoz/ZodazozFilter.h"
#include "filters/stylize/zodazoz/ZodazozRenderer.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "reactor/ReactorParamIds.h"
#include "shell/registry/AERegistry.h"
#include "ui/OverlayColors.h"

using namespace ZodazozFilterNS;

namespace {

using distorttest::OwnRow;
using distorttest::Range;
using distorttest::Rendered;
using filtertest::HostedFilter;

class ZodazozFilterTest : public filtertest::FilterHostTest {};

// Type codes used in the row table and in the description checks below. The same codes describe
// both the filter's own rows and the entries that have no control.
constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kCheckbox = 17, kPopup = 18, kGroupStart = 23, kGroupEnd = 24;
// 35999 is one short of 100 turns of 360, while the angle slider itself covers one turn each way.
constexpr Range kWide{-1000, 1000}, kLimited{-300, 300}, kTurns{-35999, 35999}, kTurnSlider{-360, 360};
// Items count from 0, and the reactor test below passes these positions: 0 is "Unused", 1 "Center
// X", 2 "Center Y", 5 "Undistort". Reordering the list changes what those numbers select.
constexpr const char* kApplyItems = "Unused|Center X|Center Y|Size|Rotation|Undistort";

// Rows 2 to 25, keyed by their index in the filter's array. The two identifiers differ for
// "Center", "Size", "Style", "Rotation" and "Floating Center", whose second one is a small number
// from 1 to 5; the other rows repeat the first. In popup rows the last number is the item count
// and has to agree with the item strings checked below: "Style" has 16, "Output" 9.
const OwnRow kRows[] = {
    {2, 0x84002E, 0x84002E, "Show Overlay Controls", kCheckbox, {}, {}, {}, 0, 1, 0, 0x02},
    {3, 0x7A0001, 1, "Center", kPoint, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 0, 0x20, 0.5f},
    {4, 0x7A0003, 2, "Size", kSlider, Range{1, 1000}, Range{1, 100}, Range{1, 100}, 20, 0, 1},
    {5, 0x7A0005, 3, "Style", kPopup, {}, {}, {}, 0, 5, 16},
    {6, 0x7A0014, 0x7A0014, "Star Count", kSlider, Range{2, 500}, Range{2, 50}, Range{2, 50}, 6, 0, 1},
    {7, 0x7A0004, 4, "Rotation", kAngle, kTurns, kTurnSlider, kTurnSlider, 0, 0, 0},
    {8, 0x7A0006, 5, "Floating Center", kCheckbox, {}, {}, {}, 0, 0, 0},
    {9, 0x7A000F, 0x7A000F, "Output", kPopup, {}, {}, {}, 0, 2, 9},
    {10, 0x7A0010, 0x7A0010, "Tile Mix", kSlider, kWide, Range{0, 100}, kLimited, 0, 0, 1},
    {11, 0x7A0011, 0x7A0011, "Tile 2", kGroupStart, {}, {}, {}, 0, 0, 0},
    {12, 0x7A0009, 0x7A0009, "Center 2", kPoint, Range{0, 1}, Range{0, 1}, Range{0, 1}, 0.5f, 0, 0, 0x20, 0.5f},
    {13, 0x7A000B, 0x7A000B, "Size 2", kSlider, Range{1, 1000}, Range{1, 100}, Range{1, 100}, 100, 0, 1},
    {14, 0x7A000D, 0x7A000D, "Style 2", kPopup, {}, {}, {}, 0, 0, 16},
    {15, 0x7A0015, 0x7A0015, "Star Count 2", kSlider, Range{2, 500}, Range{2, 50}, Range{2, 50}, 3, 0, 1},
    {16, 0x7A000C, 0x7A000C, "Rotation 2", kAngle, kTurns, kTurnSlider, kTurnSlider, 0, 0, 0},
    {17, 0x7A000E, 0x7A000E, "Floating Center 2", kCheckbox, {}, {}, {}, 0, 0, 0},
    {18, 0x7A0012, 0x7A0012, "", kGroupEnd, {}, {}, {}, 0, 0, 0},
    {19, 0x7A0008, 0x7A0008, "Undistort", kSlider, kWide, Range{0, 100}, kLimited, 0, 0, 1},
    {20, 0x7A001F, 0x7A001F, "Flip Source", kPopup, {}, {}, {}, 0, 0, 4},
    {21, 0x7A001E, 0x7A001E, "Anti-Aliasing", kPopup, {}, {}, {}, 0, 0, 2},
    {22, 0x7A0013, 0x7A0013, "Apply Pixel Chooser", kPopup, {}, {}, {}, 0, 0, 3},
    {23, 0x7A001C, 0x7A001C, "Displacement", kSlider, kWide, Range{-100, 100}, kLimited, 10, 0, 1},
    {24, 0x7A001D, 0x7A001D, "Disp. Angle", kAngle, kTurns, kTurnSlider, kTurnSlider, 0, 0, 0},
    {25, 0x74, 0x74, "Mix with Original", kSlider, Range{0, 100}, Range{0, 100}, Range{0, 100}, 0, 0, 1},
};

// Building a std::string from a null pointer is undefined, so a missing text becomes "(none)". A
// comparison then fails with a readable message, and null stays distinct from an empty text.
std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

TEST_F(ZodazozFilterTest, RowsStorageAndRangesRowByRow) {
  distorttest::ForEachDescribingHost(kFilterID, [](HostedFilter& hosted, FilterShell& filter,
                                                   const ParamDescription& map, bool limited) {
    // Rows are read by fixed index further down, so a wrong count has to stop here. ASSERT returns
    // from the lambda, which ends the checks for this host and not the whole test.
    ASSERT_EQ(filter.GetNumberOfParams(), 161);
    distorttest::ExpectHeaderAndOwnRows(filter, hosted.effect.Params(), map, "KRV Zodazoz", kRows, limited);
    const AEParamInfo* rows = filter.GetAEParamInfoArray();
    const std::string styles =
        "Unfold|Wheel|Fish Head|Can Meas|Flip Flop|Flower|Dia Cross|Flipper|Starlish|Web|5 Point Star|6 Point Star|"
        "7 Point Star|9 Point Star|10 Point Star|Variable Star";
    EXPECT_EQ(Text(rows[5].mText), styles);
    EXPECT_EQ(Text(rows[14].mText), styles);
    EXPECT_EQ(Text(rows[9].mText),
              "Tile 1|Tile 2|Tile Mix|Tile 1 Over Source|Tile 2 Over Source|Tile 1 Over Output|Tile 2 Over Output|"
              "Single Tile 1|Single Tile 2");
    EXPECT_EQ(Text(rows[20].mText), "None|Horizontal|Vertical|Both");
    EXPECT_EQ(Text(rows[21].mText), "Standard|Smoother");
    EXPECT_EQ(Text(rows[22].mText), "Undistortion|Source Displacement|Tile Mix");
    // Rows 8 and 17 are the two "Floating Center" checkboxes. Their text must be present but
    // empty: a null pointer would read "(none)" and fail.
    for (int checkbox : {8, 17}) EXPECT_EQ(Text(rows[checkbox].mText), "") << checkbox;
    // The filter's own rows end at 25, so the shared tracker, chooser and reactor rows run from 26
    // up to, but not including, 161.
    distorttest::ExpectTrackerChooserReactorRows(rows, 26, 161, kApplyItems);
    // Valid indices are 0 to 160. 161 is the first one past the end, and both mappings must answer
    // 0 for it.
    EXPECT_EQ(filter.MapControlID(161), 0);
    EXPECT_EQ(filter.MapControlIDForHostStorage(161), 0);
    // Described without controls: fixed settings of the renderer.
    distorttest::ExpectDescription(map, 0x7A0007, kSlider, Range{0, 10}, Range{0, 10}, 0);
    for (uint32_t id : {0x7A0016u, 0x7A0017u}) distorttest::ExpectDescription(map, id, kPopup, {}, {}, 0, 0);
    for (uint32_t id : {0x7A0018u, 0x7A0019u}) distorttest::ExpectDescription(map, id, kCheckbox, {}, {}, 0, 0);
    for (uint32_t id : {0x7A001Au, 0x7A001Bu})
      distorttest::ExpectDescription(map, id, kSlider, Range{-1000, 1000}, Range{0, 100}, 0);
    // Being described does not give an identifier a control. 0x7A0002 and 0x7A000A are tested here
    // for having no control as well, although their descriptions are not compared above.
    for (uint32_t id : {0x7A0002u, 0x7A000Au, 0x7A0007u, 0x7A0016u, 0x7A001Bu}) EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
  });
}

TEST_F(ZodazozFilterTest, AnswersAndTheDynamicQuery) {
  // The description is made current before the filter is constructed, the same order used for the
  // bare filter in the supervision test.
  SetCurrentParamDesciption(kFilterID, true, true);
  ZodazozFilter filter;
  EXPECT_STREQ(filter.GetFilterName(), "KRV Zodazoz");
  EXPECT_STREQ(filter.GetFilterCategory(), "KRV Stylize");
  EXPECT_EQ(filter.GetFilterNameStringID(), 169);
  EXPECT_EQ(filter.GetThumbnailId(), 9000);
  EXPECT_EQ(filter.GetOutFlags2(), 0x1000);
  EXPECT_EQ(filter.GetFieldRenderDefaultValue(), 1);
  EXPECT_EQ(filter.GetFieldRenderPopupContent(), 2);
  EXPECT_TRUE(filter.HasAudioReactor());
  EXPECT_TRUE(filter.HasMotionTracker());
  EXPECT_TRUE(filter.UsesNewPCScheme());
  EXPECT_FALSE(filter.HasSplitScreenAuto());
  // Both start as true so that the call has to write false; a call that left them alone would fail
  // the two checks.
  bool first = true, second = true;
  filter.HasAVXPreGeometrics(first, second);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // Order matters, and the closing -1 is compared too, which pins the length of the list. Of the
  // filter's own rows, "Show Overlay Controls", "Apply Pixel Chooser", "Displacement" and "Disp.
  // Angle" are not in it.
  const int ez[] = {0x7A0001, 0x7A0003, 0x7A0005, 0x7A0014, 0x7A0004, 0x7A0006, 0x7A000F, 0x7A0010, 0x7A0011, 0x7A0009,
                    0x7A000B, 0x7A000D, 0x7A0015, 0x7A000C, 0x7A000E, 0x7A0012, 0x7A0008, 0x7A001F, 0x7A001E, 0x74, -1};
  for (size_t i = 0; i < std::size(ez); ++i) EXPECT_EQ(filter.GetEZModeControls()[i], ez[i]) << i;
  // A terminator in first place means the list is empty.
  EXPECT_EQ(filter.GetCheckOutControls()[0], -1);
  // Six entries, as many as kApplyItems has items with "Unused" counted.
  EXPECT_EQ(std::size(s_ReactiveParamArray), 6u);
  distorttest::ExpectAudioOutFlagsAndCallbacks(kFilterID);
  // The two host versions differ in one flag: 13.2 gets no addition, 6.0 gets the bit 0x4, which
  // is PF_OutFlag_NON_PARAM_VARY.
  for (auto [major, minor, nonParamVary] : {std::tuple{13, 2, false}, {6, 0, true}}) {
    HostedFilter hosted(kFilterID, testhost::HostProfile::AfterEffects(int16_t(major), int16_t(minor)));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // BuildCallbacks hands back a raw pointer that this test owns, so the unique_ptr frees it at
    // the end of each pass.
    std::unique_ptr<FilterCallbacks> callbacks(AERegistry::BuildCallbacks(kFilterID));
    ASSERT_NE(callbacks, nullptr);
    // The structure is zeroed in both passes, so the different answers come from the host profile
    // set up above and not from this input.
    PF_InData in{};
    PF_OutData out{};
    // A bit is set beforehand to show that the query adds to the flags instead of replacing them:
    // 0x100000 with 0x4 added gives 0x100004.
    out.out_flags = 0x100000;
    EXPECT_EQ(callbacks->dynamicQuery(&in, &out), 0);
    EXPECT_EQ(out.out_flags, nonParamVary ? 0x100004u : 0x100000u) << major;
    hosted.Finish();
  }
}

// One table of settings and the controls they leave enabled. The filter's popups are not
// supervised: the rules apply when a supervised control changes or the host asks.
TEST_F(ZodazozFilterTest, SupervisionEnablesByOutputStyleAndChooserRole) {
  HostedFilter hosted(kFilterID);
  // Makes the host count unbalanced suite use as a problem; the total is read near the end of this
  // test, before Finish.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  for (uint32_t id : {kStyleID, kStyle2ID, kOutputID, kApplyPixelChooserID, kAntiAliasingID})
    EXPECT_EQ(hosted.Declared(id).flags & PF_ParamFlag_SUPERVISE, 0) << std::hex << id;
  // The first four fields are settings, the rest are the expected states. In the table the chooser
  // is on for kTile1, kTile2 and kTileMix, tile mix for kTileMix alone, and each star count when
  // its own tile's style is kVariableStar. Displacement needs both the chooser and the
  // kChooserDisplacement role.
  struct Case {
    int output, style, style2, role;
    bool chooser, tileMix, stars, stars2, displacement;
  };
  // The fifth row shows that the role alone is not enough: it asks for displacement, but the
  // output disables the chooser, so displacement is off too. It also shows that kTenPointStar, a
  // star with a fixed count, leaves the star count disabled.
  const Case cases[] = {
      {kTileMix, kFlower, kUnfold, kChooserUndistortion, true, true, false, false, false},
      {kTile1, kVariableStar, kUnfold, kChooserDisplacement, true, false, true, false, true},
      {kTile2, kUnfold, kVariableStar, kChooserDisplacement, true, false, false, true, true},
      {kTileMix, kVariableStar, kVariableStar, kChooserTileMix, true, true, true, true, false},
      {kTile1OverSource, kTenPointStar, kWeb, kChooserDisplacement, false, false, false, false, false},
      {kSingleTile2, kFlower, kVariableStar, kChooserDisplacement, false, false, false, true, false},
      {kTileMix, kFlower, kUnfold, kChooserDisplacement, true, true, false, false, true},
  };
  // Same order as the want array in the loop. The last two controls share one expected value,
  // which is why displacement is listed there twice.
  const uint32_t controls[] = {kApplyPixelChooserID, kTileMixID, kStarCountID, kStarCount2ID, kDisplacementID, kDispAngleID};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "output " << c.output << " styles " << c.style << "/" << c.style2 << " role " << c.role);
    hosted.SetPopup(kOutputID, c.output);
    hosted.SetPopup(kStyleID, c.style);
    hosted.SetPopup(kStyle2ID, c.style2);
    hosted.SetPopup(kApplyPixelChooserID, c.role);
    // Setting a popup through the host applies no rules by itself. This call is the host asking,
    // and it must come after all four settings are in place.
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    const bool want[] = {c.chooser, c.tileMix, c.stars, c.stars2, c.displacement, c.displacement};
    for (size_t i = 0; i < std::size(controls); ++i) EXPECT_EQ(hosted.Enabled(controls[i]), want[i]) << std::hex << controls[i];
  }
  // The names are written back as they are enabled.
  const std::pair<uint32_t, const char*> names[] = {{kApplyPixelChooserID, "Apply Pixel Chooser"},
                                                    {kTileMixID, "Tile Mix"},
                                                    {kStarCountID, "Star Count"},
                                                    {kStarCount2ID, "Star Count 2"}};
  for (auto [id, name] : names) EXPECT_STREQ(hosted.Declared(id).name, name);
  // A supervised control's change applies the rules too: the Beat Reactor's switch, whose
  // controls follow it.
  auto enabledReactorControls = [&] {
    int enabled = 0;
    // Counts from row 93 to the end of the table and skips rows for which the host has no control,
    // since Enabled is asked about declared controls here.
    for (const AEParamInfo& row : sParamArray().subspan(93))
      if (hosted.Has(row.mParamID) && hosted.Enabled(row.mParamID)) ++enabled;
    return enabled;
  };
  // The output is changed first and takes effect with the reactor switch below. One
  // UserChangedParam call therefore has to update the chooser, which follows the output, as well
  // as the reactor's own controls.
  hosted.SetPopup(kOutputID, kTile1OverOutput);
  hosted.SetCheckbox(GEN2::kBREnable, false);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(GEN2::kBREnable)), 0);
  EXPECT_FALSE(hosted.Enabled(kApplyPixelChooserID));
  EXPECT_FALSE(hosted.Enabled(GEN2::kBRApplyParameter));
  const int whenOff = enabledReactorControls();
  hosted.SetPopup(kOutputID, kTile2);
  hosted.SetCheckbox(GEN2::kBREnable, true);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(GEN2::kBREnable)), 0);
  EXPECT_TRUE(hosted.Enabled(kApplyPixelChooserID));
  // Compared with the count taken while the switch was off, so the test does not depend on how
  // many reactor controls there are.
  EXPECT_GT(enabledReactorControls(), whenOff);
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();

  // Without an effect reference nothing is greyed out.
  SetCurrentParamDesciption(kFilterID, true, true);
  ZodazozFilter bare;
  EXPECT_EQ(bare.HandleUserChangedSupervisorParameter(), 0);
}

TEST_F(ZodazozFilterTest, WidgetsAndTrackerTargets) {
  HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Both widgets are placed on "Center": one edits "Rotation", the other "Size".
  distorttest::ExpectWidgetsOnlyWithOverlayControls(
      hosted, {{'r', int(kRotationID), 0, int(kCenterID), kOverlayColorRed, 0.0f},
               {'o', int(kSizeID), 0, int(kCenterID), kOverlayColorBlue, 15.0f}});
  hosted.Finish();
  // The names and the identifiers pair up by position: "None" with 0, "PixelChooser" with
  // 0x610005, then the two centers.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Center|Center 2", {0, 0x610005, kCenterID, kCenter2ID});
}

// --- render paths ---

struct Layer {
  // Width and height differ, so a mix-up of x and y changes the picture size or the pixels.
  int w = 40, h = 30;
  PF_RationalScale aspect{1, 1};
  PF_Quality quality = PF_Quality_HI;
};

using Setter = std::function<void(HostedFilter&)>;

Rendered RenderLayer(const Layer& layer, const Setter& set,
                     testhost::HostProfile profile = testhost::HostProfile::AfterEffects()) {
  return distorttest::RenderFilter(
      kFilterID, distorttest::Picture(layer.w, layer.h),
      [&](HostedFilter& h) {
        h.effect.Settings().mPixelAspect = layer.aspect;
        h.effect.Settings().mQuality = layer.quality;
        // Runs after the aspect and quality are stored, so a setter sees them and may replace
        // them. An empty setter is allowed and leaves the controls at their defaults.
        if (set) set(h);
      },
      std::move(profile));
}

// Rendered keeps its pixels packed, row after row, so pixel (x, y) is at y * width + x. The image
// is written through Line(y), which makes no assumption about how its rows are laid out in memory.
// PixelsOf is the way back.
PixWorld WorldOf(const Rendered& r) {
  PixWorld world(r.width, r.height);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) world.Line(y).pixels[x] = r.pixels[size_t(y * r.width + x)];
  return world;
}

std::vector<Pix> PixelsOf(const PixWorld& world) {
  std::vector<Pix> pixels;
  for (int y = 0; y < int(world.GetHeight()); ++y)
    pixels.insert(pixels.end(), world.Line(y).pixels, world.Line(y).pixels + world.GetWidth());
  return pixels;
}

// The layer as the filter receives it: "Undistort" 100 copies it.
PixWorld SourceOf(const Layer& layer) {
  // The source goes through the same host input and output as the renders it is compared with, so
  // any conversion on that route is in both sides of the comparison.
  return WorldOf(RenderLayer(layer, [](HostedFilter& h) { h.SetSlider(kUndistortID, 100); }));
}

// The renderer on `source` resized to w x h (a copy at the same size), resized back.
std::vector<Pix> ThroughResized(const PixWorld& source, int w, int h, const zodazoztest::Settings& s, float aspect,
                                int quality, bool second) {
  // Builds the expected picture without the filter: resize, render, resize back. The aspect is the
  // one the renderer should read, which is not necessarily the layer's; the "Web" test passes 1
  // for a 9/10 layer.
  zodazoztest::RenderHost host;
  host.pixelAspect = aspect;
  host.quality = quality;
  // The first two images have the working size, the last has the size of the source so that it can
  // be compared pixel by pixel with the filter's output.
  PixWorld work(w, h), out(w, h), back(int(source.GetWidth()), int(source.GetHeight()));
  ResizePixMap(&host, source, work, false, second);
  KeyFrame key(&host);
  // The settings go into the key before the renderer is constructed from it.
  s.Apply(key);
  ZodazozRenderer renderer(&host, key, work, out, nullptr);
  renderer.Render();
  // Uses the same last argument as the resize on the way in. The "Smoother" comparison passes true
  // and the "Web" one false, and each must match what the filter does.
  ResizePixMap(&host, out, back, false, second);
  return PixelsOf(back);
}

Setter Styles(int style, int style2) {
  // Captures by value, because the returned function runs after this one has ended.
  return [=](HostedFilter& h) {
    h.SetPopup(kStyleID, style);
    h.SetPopup(kStyle2ID, style2);
    h.SetPopup(kOutputID, kTileMix);
    h.SetSlider(kTileMixID, 40);
  };
}

// Counterpart of Styles for the renderer used directly. Output and the mix of 40 must be the same
// in both, or the comparisons fail for a reason that has nothing to do with the render path.
zodazoztest::Settings StylesSettings(int style, int style2) {
  zodazoztest::Settings s;
  s.tile1.style = style;
  s.tile2.style = style2;
  s.output = kTileMix;
  s.tileMix = 40;
  return s;
}

TEST_F(ZodazozFilterTest, SmootherRendersOnDoubleSizeImagesOnlyAtHighQuality) {
  const Layer layer;
  const PixWorld source = SourceOf(layer);
  // Wraps a setter and switches "Smoother" on after it. The inner setter is copied into the
  // result, so temporaries such as Styles(...) can be passed.
  auto smoother = [](const Setter& more) {
    return [=](HostedFilter& h) {
      more(h);
      h.SetPopup(kAntiAliasingID, kSmoother);
    };
  };
  const Rendered got = RenderLayer(layer, smoother(Styles(kVariableStar, kWheel)));
  ASSERT_EQ(got.err, 0);
  // A 40 x 30 layer is rendered at 80 x 60 and brought back to its own size.
  const std::vector<Pix> want = ThroughResized(source, 2 * layer.w, 2 * layer.h, StylesSettings(kVariableStar, kWheel), 1.0f, 2, true);
  EXPECT_LE(distorttest::Largest(got.pixels, want), 1e-6);
  const Rendered standard = RenderLayer(layer, Styles(kVariableStar, kWheel));
  // Guards the match above: if the popup had no effect, the standard picture would be the same as
  // this one.
  EXPECT_GT(distorttest::Largest(got.pixels, standard.pixels), 1e-3);
  // Ignored at low quality and in the previews.
  Layer low = layer;
  low.quality = PF_Quality_LO;
  EXPECT_TRUE(distorttest::Same(RenderLayer(low, smoother(Styles(kVariableStar, kWheel))).pixels,
                                RenderLayer(low, Styles(kVariableStar, kWheel)).pixels));
  auto preview = [](HostedFilter& h) { h.SetPopup(kOutputID, kTile2OverSource); };
  EXPECT_TRUE(distorttest::Same(RenderLayer(layer, smoother(preview)).pixels, RenderLayer(layer, preview).pixels));
}

// Non-square pixels with "Web" in either tile: the render runs on images of round(H / aspect)
// rows with the aspect reading 1; other styles, and "Web" on square pixels, render directly.
TEST_F(ZodazozFilterTest, WebRendersOnSquarePixelImages) {
  Layer layer;
  layer.aspect = {9, 10};
  const PixWorld source = SourceOf(layer);
  // 30 / 0.9 is 33.3, which rounds to 33 rows.
  EXPECT_EQ(SquarePixelHeight(30, 0.9f), 33);
  for (auto [style, style2] : {std::pair{kWeb, kUnfold}, {kFlower, kWeb}}) {
    const Rendered got = RenderLayer(layer, Styles(style, style2));
    ASSERT_EQ(got.err, 0);
    // The width stays at 40 and the height alone changes. The aspect passed is 1 because the
    // taller image already makes up for the 9/10 pixels.
    const std::vector<Pix> want = ThroughResized(source, layer.w, 33, StylesSettings(style, style2), 1.0f, 2, false);
    EXPECT_LE(distorttest::Largest(got.pixels, want), 1e-6) << style << "/" << style2;
  }
  struct Direct {
    int style;
    PF_RationalScale aspect;
  };
  // Each case lacks one of the two conditions for resizing: the first has non-square pixels
  // without "Web", the second has "Web" on square pixels.
  for (const Direct& d : {Direct{kFlower, {9, 10}}, Direct{kWeb, {1, 1}}}) {
    Layer direct = layer;
    direct.aspect = d.aspect;
    const PixWorld src = SourceOf(direct);
    zodazoztest::RenderHost host;
    // On the direct path the renderer gets the layer's real aspect, 0.9 in the first case, and not
    // 1.
    host.pixelAspect = float(d.aspect.num) / float(d.aspect.den);
    KeyFrame key(&host);
    StylesSettings(d.style, kUnfold).Apply(key);
    PixWorld out(layer.w, layer.h);
    ZodazozRenderer renderer(&host, key, src, out, nullptr);
    renderer.Render();
    // Nothing is resampled here, so the pixels have to be identical, without the tolerance used
    // above.
    EXPECT_TRUE(distorttest::Same(RenderLayer(direct, Styles(d.style, kUnfold)).pixels, PixelsOf(out))) << d.style;
  }
  // An aspect of 0 would make the quotient infinite, so the result is held at the upper limit.
  EXPECT_EQ(SquarePixelHeight(30, 0.0f), 16383) << "within what an image may hold";
  // 1 / 4 rounds to 0 and is raised to 1.
  EXPECT_EQ(SquarePixelHeight(1, 4.0f), 1) << "at least one row";
}

TEST_F(ZodazozFilterTest, MixWithOriginalOutsideThePreviews) {
  const Layer layer;
  const PixWorld source = SourceOf(layer);
  const std::vector<Pix> src = PixelsOf(source);
  EXPECT_TRUE(distorttest::Same(RenderLayer(layer, [](HostedFilter& h) { h.SetSlider(0x74, 100); }).pixels, src));
  const Rendered half = RenderLayer(layer, [](HostedFilter& h) { h.SetSlider(0x74, 50); });
  // At 50 the picture must still differ from the source; otherwise the match at 100 would also
  // hold for a filter that merely copies.
  EXPECT_GT(distorttest::Largest(half.pixels, src), 1e-3);
  // With these outputs the mix is ignored, so 100 and 0 must give identical pixels.
  for (int output : {kTile1OverSource, kTile2OverOutput}) {
    auto set = [output](double mix) {
      return [=](HostedFilter& h) {
        h.SetPopup(kOutputID, output);
        h.SetSlider(0x74, mix);
      };
    };
    EXPECT_TRUE(distorttest::Same(RenderLayer(layer, set(100)).pixels, RenderLayer(layer, set(0)).pixels)) << output;
  }
}

// A layer whose picture changes only along x (or only along y): the Beat Reactor on
// "Center Y" leaves the first still and moves the second.
TEST_F(ZodazozFilterTest, TheBeatReactorDrivesItsParameters) {
  auto sound = [] {
    testhost::LayerSource layer = testhost::SolidLayer(8, 8, {1, 1, 1, 1});
    layer.mAudio = [](double t, int) {
      // The level moves slowly between 0 and 1 so that the frames meet different loudness: 0.5 at
      // t = 0, 1 at t = 1 and 0 at t = 3. With a constant level the driven parameter might not
      // move between frames.
      const double envelope = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 0.25 * t);
      return float(envelope * std::sin(2.0 * std::numbers::pi * 440.0 * t));
    };
    return layer;
  };
  auto stripes = [](bool alongX) {
    testhost::LayerSource layer;
    layer.mWidth = 40;
    layer.mHeight = 30;
    layer.mPixel = [alongX](int32_t, int32_t x, int32_t y) {
      // Steps of 1/6 from 0 to 1, repeating every 7 pixels. Every pixel along the other axis is
      // equal, so a shift in that direction cannot be seen.
      const float v = float((alongX ? x : y) % 7) / 6.0f;
      return PF_PixelFloat{1.0f, v, 1.0f - v, 0.5f};
    };
    return layer;
  };
  // Renders four times with one reactor item and returns the largest difference from the first
  // frame; 0 means that nothing moved.
  auto spread = [&](bool alongX, int item) {
    std::vector<std::vector<Pix>> frames;
    for (int32_t time : {0, 2400, 4800, 7200}) {
      // A new host for each time, so no state carries over from one frame to the next.
      HostedFilter hosted(kFilterID);
      hosted.BindSource(stripes(alongX));
      EXPECT_EQ(hosted.dispatcher.Setup(), 0);
      hosted.SetPopup(kStyleID, kUnfold);
      // The sound layer is bound after Setup, because IndexOf looks up a control that has to be
      // declared first.
      hosted.effect.Params().BindLayer(hosted.IndexOf(GEN2::kBRHostSoundLayer),
                                       std::make_shared<testhost::LayerSource>(sound()));
      hosted.SetCheckbox(GEN2::kBREnable, true);
      hosted.SetPopup(GEN2::kBRApplyParameter, item);
      hosted.SetPopup(GEN2::kBRShowGraph, 1);  // "No"
      testhost::OwnedWorld out;
      EXPECT_EQ(hosted.dispatcher.Render(time, &out), 0);
      frames.push_back(colortest::PixelsOf(out));
      // The output image is released before the host that rendered it is finished.
      out.Release();
      hosted.Finish();
    }
    double most = 0;
    for (const auto& f : frames) most = std::max(most, distorttest::Largest(f, frames.front()));
    return most;
  };
  EXPECT_EQ(spread(true, 2), 0.0) << "\"Center Y\" moves only along y";
  // Shows that the item does drive the center; without it the 0 above could just mean that the
  // reactor is idle.
  EXPECT_GT(spread(false, 2), 0.01);
  EXPECT_GT(spread(true, 1), 0.01) << "\"Center X\"";
  EXPECT_GT(spread(true, 5), 0.01) << "\"Undistort\"";
  EXPECT_EQ(spread(true, 0), 0.0) << "\"Unused\"";
  distorttest::ExpectReactorSlotFollowsApplyParameter(kFilterID, {kStyleID, kOutputID, kApplyPixelChooserID});
}

// Premiere 13 reads the sound from a file and takes all 161 controls.
TEST_F(ZodazozFilterTest, AMissingSoundFileLeavesItsWarning) {
  distorttest::ExpectMissingSoundLeavesItsWarningFirst(
      kFilterID, 40, 30, [](HostedFilter& h) { h.SetPopup(kStyleID, kVariableStar); },
      testhost::HostProfile::Premiere(13, 0));
}

// --- bad input ---

TEST_F(ZodazozFilterTest, ASmootherImageTooWideIsOutOfMemoryAndWritesNothing) {
  // Doubling 8200 gives 16400, above the 16383 limit seen for SquarePixelHeight, while the layer
  // itself stays below it. That is why "Smoother" fails and the standard render of the same layer
  // succeeds.
  Layer wide;
  wide.w = 8200;
  wide.h = 2;
  const Rendered got = RenderLayer(wide, [](HostedFilter& h) { h.SetPopup(kAntiAliasingID, kSmoother); });
  EXPECT_EQ(got.err, PF_Err_OUT_OF_MEMORY);
  // The output must be untouched as well as the error returned: every channel is still zero.
  for (const Pix& p : got.pixels) ASSERT_TRUE(p.alpha == 0 && p.red == 0 && p.green == 0 && p.blue == 0);
  // The same layer renders in the standard way.
  EXPECT_EQ(RenderLayer(wide, nullptr).err, 0);
}

TEST_F(ZodazozFilterTest, ExtremeValuesAndTinyLayersRenderDefinedPixels) {
  struct Case {
    const char* name;
    Setter set;
  };
  // The values are the ends of the ranges in kRows, and "smoother web preview" combines the two
  // settings that can lead to resized images with a preview output.
  const Case cases[] = {
      {"undistort 1000", [](HostedFilter& h) { h.SetSlider(kUndistortID, 1000); }},
      {"undistort -1000", [](HostedFilter& h) { h.SetSlider(kUndistortID, -1000); }},
      {"tile mix 1000", [](HostedFilter& h) { h.SetSlider(kTileMixID, 1000); }},
      {"tile mix -1000", [](HostedFilter& h) { h.SetSlider(kTileMixID, -1000); }},
      {"displacement 1000",
       [](HostedFilter& h) {
         h.SetPopup(kApplyPixelChooserID, kChooserDisplacement);
         h.SetPopup(0x610021, 1);
         h.SetSlider(kDisplacementID, 1000);
       }},
      {"displacement -1000",
       [](HostedFilter& h) {
         h.SetPopup(kApplyPixelChooserID, kChooserDisplacement);
         h.SetPopup(0x610021, 1);
         h.SetSlider(kDisplacementID, -1000);
       }},
      {"size 1", [](HostedFilter& h) { h.SetSlider(kSizeID, 1); }},
      {"size 1000", [](HostedFilter& h) { h.SetSlider(kSizeID, 1000); }},
      {"star count 500",
       [](HostedFilter& h) {
         h.SetPopup(kStyleID, kVariableStar);
         h.SetSlider(kStarCountID, 500);
       }},
      {"smoother web preview",
       [](HostedFilter& h) {
         h.SetPopup(kStyleID, kWeb);
         h.SetPopup(kAntiAliasingID, kSmoother);
         h.SetPopup(kOutputID, kTile1OverOutput);
       }},
  };
  // Single-row, single-column and single-pixel layers leave no room for neighbours. The last one
  // adds non-square pixels: by the rounding of SquarePixelHeight, 48 / 0.9 gives 53 rows.
  const Layer layers[] = {{40, 30}, {1, 48}, {64, 1}, {1, 1}, {1, 48, {9, 10}}};
  for (const Layer& base : layers)
    for (PF_Quality quality : {PF_Quality_LO, PF_Quality_HI})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << base.w << "x" << base.h << " aspect " << base.aspect.num << "/"
                                        << base.aspect.den << " q" << quality << " " << c.name);
        Layer layer = base;
        layer.quality = quality;
        distorttest::ExpectDefinedPixels(RenderLayer(layer, [&](HostedFilter& h) {
          // Set before the case's own setter, so cases that need another style can replace it.
          h.SetPopup(kStyleID, kStarlish);
          c.set(h);
        }));
      }
}

}  // namespace
