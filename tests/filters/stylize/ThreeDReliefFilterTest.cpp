// "KRV 3D Relief" through the test host: its 106 rows, the identifiers projects store, the
// ranges a Final Cut host gets, its answers, the supervision of its controls, its two handles,
// the tracker's targets and the render road (the apply mode, the final mix, the chooser's
// views and blend, a stop before the mix).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/relief/ReliefParams.h"
#include "filters/stylize/relief/ThreeDReliefFilter.h"
#include "filters/stylize/relief/ThreeDReliefRenderer.h"
#include "image/BuildPixel.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

using namespace ThreeDReliefFilterNS;

namespace {

using stylizetest::ChangePopup;

// Adds nothing to the base fixture but the suite's name. GoogleTest makes a fresh fixture object
// for each test, and the tests that need a host build their own HostedFilter for kFilterID, so no
// parameter value carries over from one test to the next.
class ReliefFilter : public filtertest::FilterHostTest {};

// Pins rows by position as well as by identifier. The 106 rows split into the leading rows 0 to 8,
// the filter's own 30 rows at 9 to 38, and the shared blocks from row 39 on, so a row inserted
// early shifts everything after it and fails here.
TEST_F(ReliefFilter, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  ASSERT_EQ(table.size(), 106u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_STREQ(table[1].mName, "KRV 3D Relief");
  // These six identifiers are not in numeric order: the table position is what is checked, with
  // compare[0] expected at row 2 and compare[5] at row 7.
  const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
  for (size_t i = 0; i < std::size(compare); ++i) EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
  EXPECT_EQ(table[8].mParamID, 0x84002Eu);
  EXPECT_STREQ(table[8].mName, "Show Overlay Controls");
  EXPECT_EQ(table[8].mFlags, 0x02);
  // For a popup, `number` equals the count of entries in `items`, which are separated by bars:
  // "Off|One Pass|Two Pass" goes with 3. Rows that are not popups carry a null `items`.
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* items;
  };
  const char* focus = "Hard Edge|Broad|Normal|Narrow|Laser|Manual";
  const Row own[] = {
      {0x7A0046, "Bevel Width", 2, nullptr},
      {0x7A0060, "Blur Type", 5, "Box|Box Smooth|Pyramid|Pyramid Smooth|None"},
      {0x7A0047, "Height From", 5, "Alpha|Luminance|Red|Green|Blue"},
      {0x7A005F, "Alpha Premultiply", 0, nullptr},
      {0x7A0048, "Scale Height", 1, nullptr},
      {0x7A0049, "Spotlight A", 0, nullptr},
      {0x7A004B, "Spotlight A Color", 0, nullptr},
      {0x7A004C, "Spotlight A Intensity", 1, nullptr},
      {0x7A004D, "Spotlight A Focus", 6, focus},
      {0x7A0066, "Spotlight A Manual Focus", 1, nullptr},
      {0x7A004E, "Spotlight A Size", 1, nullptr},
      {0x7A004F, "Spotlight B", 0, nullptr},
      {0x7A0051, "Spotlight B Color", 0, nullptr},
      {0x7A0052, "Spotlight B Intensity", 1, nullptr},
      {0x7A0053, "Spotlight B Focus", 6, focus},
      {0x7A0067, "Spotlight B Manual Focus", 1, nullptr},
      {0x7A0054, "Spotlight B Size", 1, nullptr},
      {0x7A0055, "Top Color", 0, nullptr},
      {0x7A0056, "Left Color", 0, nullptr},
      {0x7A0057, "Front Color", 0, nullptr},
      {0x7A0058, "Right Color", 0, nullptr},
      {0x7A0059, "Bottom Color", 0, nullptr},
      {0x7A005A, "Reflections", 1, nullptr},
      {0x7A005B, "Add Original", 1, nullptr},
      {0x7A005C, "Cutoff Below", 1, nullptr},
      {0x7A0064, "Soften Alpha", 3, "Off|One Pass|Two Pass"},
      {0x840027, "Apply Mode", 27,
       "Normal|Lighten|Darken|Multiply|Screen|Difference|Lighter|Darker|Scale Multiply|Scale Screen|Difference X 2|"
       "Difference X 4|Add|Subtract|Overlay|Soft Light|Hard Light|Hue|Saturation|Color|Lightness|Boost Expo 1|"
       "Boost Expo 2|Boost Eq Power +|Boost Eq Power -|Boost Bias|50 50 Mix"},
      {0x840028, "Apply Mix", 1, nullptr},
      {0x74, "Mix with Original", 1, nullptr},
      {0x7A0065, "Apply PixelChooser", 4, "Scale Height|Height|Spotlights|Blend"},
  };
  // The 9 is the table row of own[0]. With 30 entries the last one, "Apply PixelChooser", falls on
  // row 38, which is why the next check looks at row 39.
  stylizetest::ExpectOwnRows(table, 9, own);
  // From here on the table is sampled, not walked: a few fixed positions up to the last row, 105,
  // are enough to show that the blocks after the own rows have kept their place and length.
  EXPECT_EQ(table[39].mParamID, 0x400828u);
  EXPECT_EQ(table[64].mParamID, 0x40082Fu);
  EXPECT_EQ(table[75].mParamID, 0x400829u);
  EXPECT_EQ(table[76].mParamID, 0x610021u);
  EXPECT_EQ(table[83].mParamID, 0x610005u);
  EXPECT_EQ(table[105].mParamID, 0x61001Cu);
}

// The descriptions of the own rows and of the five identifiers without a control, on both
// kinds of host.
TEST_F(ReliefFilter, DescriptionsAndLimitedRanges) {
  using distorttest::Range;
  // The callback runs for each kind of host, with `limited` telling which one. Both must agree on
  // types, valid ranges and defaults; just the slider range may differ between them.
  distorttest::ForEachDescribingHost(kFilterID, [](filtertest::HostedFilter& hosted, FilterShell&,
                                                   const ParamDescription& map, bool limited) {
    // `valid` is what the parameter accepts, `slider` and `limitedSlider` what the control spans
    // on the two kinds of host. `type` comes last so that a row can leave it out and be checked as
    // a plain slider; "Cutoff Below" is the one row that sets it.
    struct Slider {
      uint32_t id;
      Range valid, slider, limitedSlider;
      float dephault;
      uint8_t type = kParamTypeSlider;
    };
    // Bevel Width shows the three ranges at work: values up to 1000 are accepted, the slider ends
    // at 50 on an ordinary host and at 100 on a limited one, and the default is 5 on both. View
    // distance, blur percent and the unused slider have no row in the table but must still be
    // described.
    const Slider sliders[] = {
        {kBevelWidthID, {0, 1000}, {0, 50}, {0, 100}, 5},
        {kScaleHeightID, {-1000, 1000}, {0, 100}, {0, 500}, 50},
        {kSpotlightAIntensityID, {0, 2000}, {0, 300}, {0, 300}, 100},
        {kSpotlightAManualFocusID, {1, 500}, {1, 500}, {1, 500}, 100},
        {kSpotlightASizeID, {0, 1000}, {0, 100}, {0, 200}, 10},
        {kSpotlightBIntensityID, {0, 2000}, {0, 300}, {0, 300}, 100},
        {kSpotlightBManualFocusID, {1, 500}, {1, 500}, {1, 500}, 100},
        {kSpotlightBSizeID, {0, 1000}, {0, 100}, {0, 200}, 10},
        {kReflectionsID, {0, 1000}, {0, 100}, {0, 400}, 100},
        {kAddOriginalID, {0, 1000}, {0, 100}, {0, 300}, 0},
        {kCutoffBelowID, {0, 100}, {0, 100}, {0, 100}, 1, 39},
        {0x840028, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x74, {0, 100}, {0, 100}, {0, 100}, 0},
        {kViewDistanceID, {1, 10800}, {1, 100}, {1, 500}, 100},
        {kBlurPercentID, {1, 10800}, {0, 100}, {0, 100}, 100},
        {kUnusedSliderID, {1, 10}, {1, 10}, {1, 10}, 1},
    };
    for (const Slider& s : sliders)
      distorttest::ExpectDescription(map, s.id, s.type, s.valid, limited ? s.limitedSlider : s.slider, s.dephault);
    // Checkboxes and popups keep their default in a whole-number word instead of a float, so they
    // get their own list.
    struct Word {
      uint32_t id;
      uint8_t type;
      uint32_t word;
    };
    // Popup items count from zero: "Apply Mode" 0 is "Normal", and a focus of 2 is "Normal" in
    // "Hard Edge|Broad|Normal|...". The height map view and the unused switch complete the five
    // identifiers without a control.
    const Word words[] = {{0x84002E, kParamTypeCheckbox, 1}, {kBlurTypeID, kParamTypePopup, 1},
                          {kHeightFromID, kParamTypePopup, 1}, {kAlphaPremultiplyID, kParamTypeCheckbox, 0},
                          {kSpotlightAFocusID, kParamTypePopup, 2}, {kSpotlightBFocusID, kParamTypePopup, 2},
                          {kSoftenAlphaID, kParamTypePopup, 1}, {0x840027, kParamTypePopup, 0},
                          {kApplyPixelChooserID, kParamTypePopup, 0}, {kHeightMapViewID, kParamTypeCheckbox, 0},
                          {kUnusedSwitchID, kParamTypeCheckbox, 0}};
    // The two empty optionals stand where a slider's ranges would go, and the float default is
    // passed as 0; what distinguishes these rows is the word at the end.
    for (const Word& w : words) distorttest::ExpectDescription(map, w.id, w.type, std::nullopt, std::nullopt, 0, w.word);
    const std::pair<uint32_t, Pix32> colours[] = {
        {kSpotlightAColorID, Pix32{{255, 0, 0, 0}}}, {kSpotlightBColorID, Pix32{{255, 0, 0, 0}}},
        {kTopColorID, Pix32{{255, 255, 255, 255}}},  {kLeftColorID, Pix32{{255, 0, 0, 0}}},
        {kFrontColorID, Pix32{{255, 96, 96, 96}}},   {kRightColorID, Pix32{{255, 0, 76, 127}}},
        {kBottomColorID, Pix32{{255, 0, 0, 0}}}};
    // A missing description ends the callback at the ASSERT, before the optional is read.
    for (auto [id, c] : colours) {
      const std::optional<ParamDescriptor> d = map.Find(id);
      ASSERT_TRUE(d.has_value());
      EXPECT_EQ(d->mParameterType, kParamTypeColour);
      const Pix32 got = d->mDefaultValue.Colour();
      EXPECT_TRUE(got.alpha == c.alpha && got.red == c.red && got.green == c.green && got.blue == c.blue)
          << std::hex << id;
    }
    // A point takes two consecutive identifiers, x at `id` and y at `id + 1`. That is why the own
    // rows jump from 0x7A0049 to 0x7A004B: 0x7A004A holds the y of "Spotlight A". A new parameter
    // must not reuse these gaps.
    for (auto [id, x, y] : {std::tuple{kSpotlightAID, 0.75f, 0.25f}, {kSpotlightBID, 0.25f, 0.75f}}) {
      EXPECT_EQ(map.Find(id)->mDefaultValue.Float(), x);
      EXPECT_EQ(map.Find(id + 1)->mDefaultValue.Float(), y);
    }
    // The host's sliders follow the description.
    const PF_ParamDef bevel = hosted.Declared(kBevelWidthID);
    // The host keeps slider bounds in 16.16 fixed point, so a maximum of 50 is stored as 50 *
    // 65536 = 3276800 and a maximum of 100 as 6553600.
    EXPECT_EQ(bevel.u.fd.slider_max, int32_t((limited ? 100 : 50) * 65536));
  });
}

// Checks the storage mapping from both sides, by parameter identifier and by table row, and then
// the filter's fixed answers.
TEST_F(ReliefFilter, StorageAndAnswers) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Left is the parameter's identifier, right the one the host stores. Some controls map to small
  // numbers, others are stored under their own identifier. Saved projects find their values
  // through the right-hand number, so changing one would cut existing projects off from that
  // setting.
  const std::pair<uint32_t, uint32_t> stored[] = {
      {0x7A0046, 1},  {0x7A0047, 2},  {0x7A005F, 20}, {0x7A0048, 3},  {0x7A0049, 4},  {0x7A004B, 5},
      {0x7A004D, 6},  {0x7A004E, 7},  {0x7A004F, 8},  {0x7A0051, 9},  {0x7A0053, 10}, {0x7A0054, 11},
      {0x7A0055, 12}, {0x7A0056, 13}, {0x7A0057, 14}, {0x7A0058, 15}, {0x7A0059, 16}, {0x7A005A, 17},
      {0x7A005B, 18}, {0x7A005C, 19}, {0x7A0060, 0x7A0060}, {0x7A004C, 0x7A004C}, {0x7A0066, 0x7A0066},
      {0x7A0052, 0x7A0052}, {0x7A0067, 0x7A0067}, {0x7A0064, 0x7A0064}, {0x74, 0x74}, {0x84002E, 0x84002E}};
  for (auto [id, want] : stored) EXPECT_EQ(hosted.StoredID(id), want) << std::hex << id;
  filtertest::InCall(hosted, [](FilterShell& shell) {
    // The argument here is a table row, not an identifier. Row 12 is "Alpha Premultiply" (9 for
    // the first own row plus 3), and it gives 20, the same number StoredID gave for 0x7A005F
    // above.
    EXPECT_EQ(shell.MapControlIDForHostStorage(1), 0x840013);
    EXPECT_EQ(shell.MapControlIDForHostStorage(12), 20);
    EXPECT_EQ(shell.MapControlIDForHostStorage(16), 0x7A004C);
    EXPECT_EQ(shell.MapControlIDForHostStorage(33), 19);
    EXPECT_EQ(shell.MapControlIDForHostStorage(34), 0x7A0064);
    // The last row is 105, so 106 is one past the end and must answer 0 rather than some
    // identifier.
    EXPECT_EQ(shell.MapControlIDForHostStorage(106), 0);
    EXPECT_EQ(shell.GetMyOutFlags(), 0);
    EXPECT_EQ(shell.GetOutFlags2(), 0x1000);
    // The field default is 1 here, while ExpectStylizeIdentity demands 0, so that shared check
    // does not fit this filter.
    EXPECT_EQ(shell.GetFieldRenderDefaultValue(), 1);
    EXPECT_EQ(shell.GetFieldRenderPopupContent(), 2);
    EXPECT_EQ(shell.GetFilterNameStringID(), 262);
    EXPECT_EQ(shell.GetNumberOfParams(), 106);
    EXPECT_STREQ(shell.GetFilterName(), "KRV 3D Relief");
    EXPECT_STREQ(shell.GetFilterCategory(), "KRV Stylize");
    EXPECT_TRUE(shell.HasSplitScreenAuto());
  });
  hosted.Finish();
}

// Each step changes a popup, tells the filter about it and reads back which controls are enabled.
// The steps build on one another in a single host, so their order matters, above all for the last
// one.
TEST_F(ReliefFilter, SupervisionFollowsTheChoices) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Brings the controls to their initial enabled state before the first choice is made.
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // "None" comes twice with other types between, so the control has to be switched off and on
  // again more than once, and not just once from its starting state. The loop ends on a type that
  // leaves "Bevel Width" enabled.
  for (int blur : {kBlurNone, kBlurBox, kBlurNone, kBlurPyramidSmooth}) {
    ChangePopup(hosted, kBlurTypeID, blur);
    EXPECT_EQ(hosted.Enabled(kBevelWidthID), blur != kBlurNone) << blur;
  }
  // Enabling and disabling sends the host an updated parameter definition; the name must come
  // through those updates intact.
  EXPECT_STREQ(hosted.Declared(kBevelWidthID).name, "Bevel Width");
  // `chooser` is the view mode, with 0 meaning off, and `apply` the item of "Apply PixelChooser".
  struct Case {
    int chooser, apply;
    bool applyEnabled, heightFromEnabled;
  };
  // "Apply PixelChooser" is enabled when the view mode is not 0. "Height From" is disabled just
  // when both conditions meet: the chooser is on and it is applied to the height. The first two
  // cases differ in the view mode alone and show that the choice "Height" is not enough by itself.
  const Case cases[] = {{0, kChooserHeight, false, true},
                        {1, kChooserHeight, true, false},
                        {1, kChooserSpotlights, true, true},
                        {0, kChooserScaleHeight, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chooser << " " << c.apply);
    // The view mode is set without telling the filter. The notice sent for the next popup must
    // therefore make the filter read both values, so this line has to come first.
    hosted.SetPopup(pixelchooser::kViewModeID, c.chooser);
    ChangePopup(hosted, kApplyPixelChooserID, c.apply);
    EXPECT_EQ(hosted.Enabled(kApplyPixelChooserID), c.applyEnabled);
    EXPECT_EQ(hosted.Enabled(kHeightFromID), c.heightFromEnabled);
    EXPECT_EQ(hosted.Enabled(kAlphaPremultiplyID), c.heightFromEnabled);
  }
  for (auto [focusID, manualID] : {std::pair{kSpotlightAFocusID, kSpotlightAManualFocusID},
                                   {kSpotlightBFocusID, kSpotlightBManualFocusID}}) {
    // The default focus is not "Manual", so the first step already has to enable the manual
    // slider; the next two take it away and bring it back.
    for (int item : {kFocusManual, kFocusLaser, kFocusManual}) {
      ChangePopup(hosted, focusID, item);
      EXPECT_EQ(hosted.Enabled(manualID), item == kFocusManual) << std::hex << focusID;
    }
  }
  // Without the parameter utilities nothing changes.
  const bool before = hosted.Enabled(kBevelWidthID);
  hosted.host.Suites().WithdrawAll("PF Param Utils Suite");
  // Asks for the opposite of the current state, so an update that still got through would show.
  // ChangePopup also expects 0, which means the missing suite must not be reported as an error.
  // The suite stays withdrawn for this host, so this step goes last.
  ChangePopup(hosted, kBlurTypeID, before ? kBlurNone : kBlurBox);
  EXPECT_EQ(hosted.Enabled(kBevelWidthID), before);
  hosted.Finish();
}

TEST_F(ReliefFilter, WidgetsAndTrackerTargets) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // Records the widgets the filter draws; the order of `calls` is checked too, "Bevel Width"
  // before "Scale Height".
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 2u);
  const struct {
    uint32_t id;
    Pix32 colour;
    float angle;
  } want[] = {{kBevelWidthID, kOverlayColorRed, 15.0f}, {kScaleHeightID, kOverlayColorBlue, -15.0f}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(calls[i].dial);
    EXPECT_EQ(calls[i].param, int(want[i].id));
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour)) << i;
  }
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();
  // Popup entries and identifiers pair up by position, with 0 for "None". Item 3 is therefore
  // "Spotlight B", the value the tracker test further down selects.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Spotlight A|Spotlight B",
                                   {0, 0x610005, kSpotlightAID, kSpotlightBID});
}

constexpr int kW = 48, kH = 36;

// Soft hills with partial alpha, so every face colour and the cutoff show.
testhost::LayerSource Hills() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  // v stays between 0.1 and 0.9, so red and blue are never fully black or white. Columns 0 to 5
  // have alpha 0.5 and the rest are opaque; tests that need opaque pixels start at x = 6.
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    const float v = 0.5f + 0.4f * std::sin(float(x) * 0.4f) * std::cos(float(y) * 0.3f);
    return PF_PixelFloat{x < 6 ? 0.5f : 1.0f, v, 0.8f * v, 1.0f - v};
  };
  return layer;
}

using Setting = std::function<void(filtertest::HostedFilter&)>;

// Renders Hills() once in a host of its own, with `set` applied after Setup so that it overrides
// the defaults. A `stopAt` above 0 makes the host abort at that check; 0 lets the render run
// through. The render's error code is not examined here, so a stopped render still hands back the
// pixels it left.
std::vector<Pix> Render(const Setting& set, int64_t stopAt = 0, int64_t* checks = nullptr) {
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(Hills());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  const int64_t before = hosted.host.Abort().Checks();
  testhost::OwnedWorld out;
  hosted.Render(out);
  // Takes the difference, so that checks made before the render are not counted.
  if (checks != nullptr) *checks = hosted.host.Abort().Checks() - before;
  hosted.host.Abort().Never();
  // The pixels are copied out before the world that holds them is released.
  std::vector<Pix> pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return pixels;
}

// The expected value of a source pixel in the build's own pixel format. Integer builds scale by
// the white level and round: if white is 255, the alpha of 0.5 becomes lround(127.5) = 128. Float
// builds pass the value through.
Pix SourcePixel(int x, int y) {
  const PF_PixelFloat p = Hills().mPixel(0, x, y);
  auto level = [](float u) {
    if constexpr (BuildTraits::kIsInteger) return BuildTraits::Channel(std::lround(double(u) * kBuildWhiteLevel));
    else return u;
  };
  return Pix{{level(p.alpha), level(p.red), level(p.green), level(p.blue)}};
}

// The tolerance for "equal": one channel step in integer builds, a tiny fraction in float builds.
// Ten times this is the threshold for "clearly different" in the tests below.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

TEST_F(ReliefFilter, ApplyModeAndTheFinalMix) {
  // Opaque output: no softening and no cutoff, so "Lighten" compares opaque pixels.
  auto relief = [](filtertest::HostedFilter& h) {
    h.SetPopup(kSoftenAlphaID, kSoftenOff);
    h.SetSlider(kCutoffBelowID, 0);
  };
  const std::vector<Pix> plain = Render(relief);
  // Item 1 is "Lighten". "Apply Mix" is set to 100 so that the mode acts in full and the result
  // can be predicted channel by channel.
  const std::vector<Pix> lighten = Render([&](filtertest::HostedFilter& h) {
    relief(h);
    h.SetPopup(0x840027, 1);
    h.SetSlider(0x840028, 100);
  });
  double worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 6; x < kW; ++x) {
      // Each colour channel must be the larger of the source and the plain relief: with 120 in the
      // source and 90 in the relief, 120 is expected.
      const Pix s = SourcePixel(x, y), r = plain[size_t(y * kW + x)], got = lighten[size_t(y * kW + x)];
      worst = std::max({worst, std::fabs(double(got.red) - std::max(double(s.red), double(r.red))),
                        std::fabs(double(got.green) - std::max(double(s.green), double(r.green))),
                        std::fabs(double(got.blue) - std::max(double(s.blue), double(r.blue)))});
    }
  EXPECT_LE(worst, kLevel);
  // Shows that the source really is brighter than the relief somewhere. Without this, a relief
  // brighter everywhere would satisfy the maximum above even if the mode did nothing.
  EXPECT_GT(centredtest::Largest(lighten, plain), 10 * kLevel);
  // "Normal" whatever "Apply Mix" says.
  EXPECT_EQ(centredtest::Largest(Render([&](filtertest::HostedFilter& h) {
              relief(h);
              h.SetSlider(0x840028, 30);
            }),
                                 plain),
            0.0);
  // "Mix with Original" 100 without "Blend": the source.
  const std::vector<Pix> source = Render([&](filtertest::HostedFilter& h) { h.SetSlider(0x74, 100); });
  double off = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) off = std::max(off, centredtest::Distance(source[size_t(y * kW + x)], SourcePixel(x, y)));
  EXPECT_LE(off, kLevel);
}

TEST_F(ReliefFilter, ChooserViewsBlendAndAStopBeforeTheMix) {
  const std::vector<Pix> relief = Render([](filtertest::HostedFilter&) {});
  // "View Matte Source" writes the output itself: not the relief.
  const std::vector<Pix> view = Render([](filtertest::HostedFilter& h) { h.SetPopup(pixelchooser::kViewModeID, 4); });
  EXPECT_GT(centredtest::Largest(view, relief), 10 * kLevel);
  // "Blend" at "Mix with Original" 0: the source outside the chosen box, the relief inside.
  const std::vector<Pix> blended = Render([](filtertest::HostedFilter& h) {
    h.SetPopup(pixelchooser::kViewModeID, 1);
    h.SetPopup(pixelchooser::kShapeID, 1);  // "Inside Rectangle"
    h.SetSlider(pixelchooser::kRegionBlendID, 0);
    h.SetPopup(kApplyPixelChooserID, kChooserBlend);
  });
  // Pixel (8, 2) lies near the top left, outside the box but right of the half-transparent
  // columns. The inside sample is (43, 32), since (36 - 4) * 48 + 48 - 5 = 1579.
  EXPECT_LE(centredtest::Distance(blended[size_t(2 * kW + 8)], SourcePixel(8, 2)), kLevel);
  const size_t inside = size_t((kH - 4) * kW + kW - 5);
  EXPECT_LE(centredtest::Distance(blended[inside], relief[inside]), kLevel);
  // A stop at one of the last checks skips the mix with the source.
  auto mixed = [](filtertest::HostedFilter& h) { h.SetSlider(0x74, 50); };
  int64_t checks = 0;
  const std::vector<Pix> half = Render(mixed, 0, &checks);
  // The loop below takes "equal to the relief" as proof that the mix was skipped. That holds just
  // as long as a finished mix looks different, so this is settled first.
  ASSERT_GT(centredtest::Largest(half, relief), 10 * kLevel);
  bool skipped = false;
  // Tries the last check first and moves backwards, with a new render for each, until one leaves
  // the finished relief unmixed. The match must be exact, because a stop that came too early would
  // leave the relief itself incomplete. If the render made no checks, the loop never runs and the
  // test fails.
  for (int64_t at = checks; at >= 1 && !skipped; --at) skipped = centredtest::Largest(Render(mixed, at), relief) == 0.0;
  EXPECT_TRUE(skipped);
}

// The tracker's point, applied to "Spotlight B", is where the light shines.
TEST_F(ReliefFilter, TheTrackerAppliedToSpotlightBMovesIt) {
  constexpr uint32_t kTrackerPointID = 0x400002;
  // The tracker's point is always at (0.3, 0.6) of the picture, that is (14.4, 21.6); x and y
  // place the spotlight's own point.
  auto render = [](bool tracked, double x, double y) {
    return Render([=](filtertest::HostedFilter& h) {
      // The default colour of "Spotlight B" is black, which would add no visible light wherever it
      // stood, so it is made white.
      h.effect.Params().SetColor(h.IndexOf(kSpotlightBColorID), PF_Pixel{255, 255, 255, 255});
      h.SetSlider(kSpotlightBSizeID, 40);
      h.effect.Params().SetPoint(h.IndexOf(kTrackerPointID), 0.3 * kW, 0.6 * kH);
      h.effect.Params().SetPoint(h.IndexOf(kSpotlightBID), x, y);
      if (tracked) {
        h.SetPopup(AEMotionTrackerFilter::kApplyID, 3);
        // A failed ASSERT returns from this inner lambda alone; the render still follows.
        ASSERT_EQ(h.dispatcher.UserChangedParam(h.IndexOf(AEMotionTrackerFilter::kApplyID)), 0);
      }
    });
  };
  const std::vector<Pix> tracked = render(true, 0.9 * kW, 0.1 * kH);
  // The spotlight's own point is at (43.2, 3.6), yet the picture must match one lit from the
  // tracker's point without tracking.
  EXPECT_LE(centredtest::Largest(tracked, render(false, 0.3 * kW, 0.6 * kH)), BuildTraits::kIsInteger ? 0.0 : 1e-6);
  // Guards the comparison above: the two positions must give visibly different pictures, or the
  // match would prove nothing.
  EXPECT_GT(centredtest::Largest(tracked, render(false, 0.9 * kW, 0.1 * kH)), 10 * kLevel);
}

// A softening whose scratch cannot be had ends the render as out of memory, with the shell's
// message, not as a damaged structure.
TEST_F(ReliefFilter, ARefusedSofteningScratchReachesTheHostAsOutOfMemory) {
  const SoftenScratchAllocator saved = gSoftenScratchAllocator;
  // Refuses each request and leaves the pointer untouched. "Soften Alpha" defaults to item 1, "One
  // Pass", so the softening asks for its scratch without any setting being changed.
  gSoftenScratchAllocator = [](std::unique_ptr<float[]>&, size_t) { return false; };
  filtertest::HostedFilter hosted(kFilterID);
  hosted.BindSource(Hills());
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  testhost::OwnedWorld out;
  const PF_Err err = hosted.Render(out);
  gSoftenScratchAllocator = saved;
  EXPECT_EQ(err, PF_Err_OUT_OF_MEMORY);
  out.Release();
  hosted.Finish();
}

}  // namespace
