// "KRV Glass" through the test host: its 122 rows, its descriptions and light defaults, the
// supervision of the mask, wobble and chooser controls, the three handles, the tracker's
// targets and the render road (the layer as its own bump, a "Bump Map" layer, the mix, a stop).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/color/ColorTestSupport.h"
#include "filters/distort/DistortDescriptionCheck.h"
#include "filters/distort/DistortTrackerCheck.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/glass/GlassFilter.h"
#include "filters/stylize/glass/GlassFilterObs.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "image/BuildPixel.h"
#include "lighting/LightGroupIDs.h"
#include "params/ParamDescription.h"
#include "testhost/LayerMasks.h"
#include "testhost/Scene.h"
#include "ui/OverlayColors.h"

using namespace GlassFilterNS;
using namespace bumpgroupids;
using namespace gluegunids;

namespace {

using stylizetest::ChangePopup;

// Puts the glass filter through a simulated host and checks its parameter table, control states,
// overlay handles and pixels; the last test also runs an obsolete twin. Many pixel tests go
// through Render, which builds a new hosted filter, applies a settings callback after Setup and
// returns error, pixels and output flags, so that two settings can be compared pixel by pixel.
// Hills is the patterned source of those renders, and SourcePixels rebuilds it at the build's
// pixel depth as the reference. A hosted filter must be set up before its parameters are changed,
// and its output world is released before Finish ends the session.
class GlassFilterTest : public filtertest::FilterHostTest {};

// Turns a null text into a visible marker, because a std::string must not be built from null. It
// also makes the comparison go by content and not by pointer, and keeps a null list apart from an
// empty one.
std::string Text(const char* text) { return text != nullptr ? text : "(none)"; }

// Reads the static table without a host. The layout adds up as 2 leading rows, 6 compare rows, 47
// own rows, 37 tracker rows and 30 chooser rows, 122 in all.
TEST_F(GlassFilterTest, TableRowByRow) {
  const std::span<const AEParamInfo> table = sParamArray();
  // Must stop the test on a mismatch, because the lines below index the table up to row 121.
  ASSERT_EQ(table.size(), 122u);
  EXPECT_EQ(table[0].mParamID, 0u);
  EXPECT_STREQ(table[1].mName, "KRV Glass");
  const uint32_t compare[] = {0x9B0005, 0x9B0001, 0x9B0003, 0x9B0004, 0x9B0007, 0x9B0006};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(table[2 + i].mParamID, compare[i]) << i;
    // The 0x2 bit is expected on table rows 3 to 5 only; rows 2, 6 and 7 must have it clear.
    EXPECT_EQ((table[2 + i].mFlags & 0x2) != 0, i >= 1 && i <= 3) << i;
  }
  // One expected table row. Where items holds a list, number is the count of its entries: the four
  // directions of "Path Direction" go with 4, the eight of "Channel" with 8.
  struct Row {
    uint32_t id;
    const char* name;
    int64_t number;
    const char* items;
    int64_t flags;
  };
  const char* none = nullptr;
  const Row own[] = {
      {0x84002E, "Show Overlay Controls", 0, "", 0x02},
      {0x7A0117, "Path Type", 2, "Bump Map|AE Mask", 0x20},
      {0x850001, "Bump Map", 0, none, 0x20},
      {0x7A0118, "AE Mask", 0, none, 0x20},
      {0x870008, "Paint Style", 0, none, 0x20},
      {0x870009, "Paint Action", 2, "Plain|Wobbly", 0x20},
      {0x87000A, "Wobble Width", 2, none, 0x20},
      {0x87000B, "Wobble Height", 2, none, 0x20},
      {0x87000C, "Wobble Speed", 2, none, 0x20},
      {0x84001B, "Random Seed", 0, none, 0x20},
      {0x87000D, "", 0, none, 0x20},
      {0x7A0119, "Choose Path", 3, "All Paths Separate|All Paths Combined|Choose Single Path", 0x20},
      {0x7A011A, "Single Path", 0, none, 0x20},
      {0x7A011C, "Position", 0, none, 0x20},
      {0x7A011D, "Path Direction", 4, "Forward|Backward|Forward_Backward|Backward_Forward", 0x20},
      {0x870003, "Stroke Width", 2, none, 0x20},
      {0x870004, "Density", 2, none, 0x20},
      {0x870005, "Time Span (secs)", 2, none, 0x20},
      {0x7A011E, "", 0, none, 0x20},
      {0x850002, "Channel", 8, "Red|Green|Blue|Alpha|Luminance|Lightness|Hue|Saturation", 0x20},
      {0x850003, "Smoothness", 2, none, 0x20},
      {0x850004, "Height", 2, none, 0x20},
      {0x850005, "Displacement", 2, none, 0x20},
      {0x84002F, "Use Host Lights", 0, none, 0x60},
      {0x840001, "Light/Shadow On", 0, none, 0x60},
      {0x840002, "Light Geometry", 0, none, 0x20},
      {0x840003, "Light Type", 2, "Distant|Point", 0x60},
      {0x840004, "Elevation", 0, none, 0x20},
      {0x840005, "Direction", 0, none, 0x20},
      {0x840006, "Position", 0, none, 0x20},
      {0x840008, "", 0, none, 0x20},
      {0x840009, "Light Properties", 0, none, 0x20},
      {0x84000A, "Light Intensity", 0, none, 0x20},
      {0x84000B, "Light Color", 0, none, 0x20},
      {0x84000C, "Ambient", 0, none, 0x20},
      {0x84000D, "Diffuse", 0, none, 0x20},
      {0x84000E, "Specular", 0, none, 0x20},
      {0x84000F, "Specular Spread", 0, none, 0x20},
      {0x840010, "Metallic", 0, none, 0x20},
      {0x840011, "Noise", 0, none, 0x20},
      {0x840012, "", 0, none, 0x20},
      {0x74, "Mix with Original", 1, none, 0x20},
      {0x840014, "Apply PixelChooser", 0, none, 0x20},
      {0x840017, "Modify Height", 0, none, 0x20},
      {0x840018, "Modify Lighting", 0, none, 0x20},
      {0x840019, "Modify Displacement", 0, none, 0x20},
      {0x840015, "", 0, none, 0x20},
  };
  // Starting at row 8, 47 entries end at row 54, just before the tracker's first row at 55. A row
  // added to or dropped from the filter shifts everything after it.
  ASSERT_EQ(std::size(own), 47u);
  for (size_t i = 0; i < std::size(own); ++i) {
    const AEParamInfo& row = table[8 + i];
    SCOPED_TRACE(testing::Message() << (8 + i) << " " << own[i].name);
    EXPECT_EQ(row.mParamID, own[i].id);
    EXPECT_STREQ(row.mName, own[i].name);
    // For this row only id, name and flags are compared, so the 0 and the empty text listed for it
    // above say nothing about the table.
    if (own[i].id != 0x84002E) {
      EXPECT_EQ(row.mNumber, own[i].number);
      EXPECT_EQ(Text(row.mText), Text(own[i].items));
    }
    EXPECT_EQ(row.mFlags, own[i].flags);
  }
  // The tracker's 37 rows from 55, the chooser's 30 of variant A from 92.
  EXPECT_EQ(table[55].mParamID, 0x400828u);
  // Each of the two shared blocks is pinned by its first and last id: 55 + 37 - 1 = 91 and 92 + 30
  // - 1 = 121. The order inside a block is not checked here.
  EXPECT_EQ(table[91].mParamID, 0x400829u);
  EXPECT_EQ(table[92].mParamID, 0x610021u);
  EXPECT_EQ(table[121].mParamID, 0x61001Cu);
}

// The bump group, the stroke rows, the light defaults and the switches; Final Cut widens the
// sliders the host keeps within their range.
TEST_F(GlassFilterTest, DescriptionsAndLimitedRanges) {
  using distorttest::Range;
  // The callback gets the host's description map and a flag telling whether that host limits
  // values to the slider range. The flag picks which slider range is expected; valid range and
  // default are the same either way.
  distorttest::ForEachDescribingHost(kFilterID, [](filtertest::HostedFilter&, FilterShell&,
                                                   const ParamDescription& map, bool limited) {
    // The slider member holds for ordinary hosts and limitedSlider for limiting ones. "Smoothness"
    // goes from 0.25 to 25 on the former and from 0 to 50 on the latter, while a slider that needs
    // no widening, such as "Density", repeats its range.
    struct Slider {
      uint32_t id;
      Range valid, slider, limitedSlider;
      float dephault;
    };
    const Slider sliders[] = {
        {kSmoothnessID, {0, 1000}, {0.25f, 25}, {0, 50}, 10},
        {kHeightID, {-200, 200}, {-100, 100}, {-200, 200}, 50},
        {kDisplacementID, {-1000, 1000}, {-100, 100}, {-200, 200}, 25},
        {kStrokeWidthID, {0, 1024}, {0, 25}, {0, 500}, 4},
        {kDensityID, {0, 200}, {2, 100}, {2, 100}, 25},
        {kTimeSpanID, {0, 3000}, {0, 20}, {0, 20}, 0},
        {kWobbleWidthID, {0, 1024}, {0, 10}, {0, 10}, 2.5f},
        {kWobbleSpeedID, {0, 500}, {0, 100}, {0, 100}, 25},
        {kRandomSeedID, {0, 32000}, {0, 32000}, {0, 32000}, 0},
        {kReflectionAmountID, {0, 200}, {0, 150}, {0, 200}, 100},
        {kBlobInfluenceID, {0, 100}, {0, 100}, {0, 100}, 100},
        {0x74, {0, 100}, {0, 100}, {0, 100}, 0},
    };
    for (const Slider& s : sliders)
      distorttest::ExpectDescription(map, s.id, kParamTypeSlider, s.valid, limited ? s.limitedSlider : s.slider,
                                     s.dephault);
    // The glass light: elevation 70, ambient and diffuse 50, specular 100, spread 0.03.
    for (auto [id, value] : {std::pair{0x840004u, 70.0f}, {0x84000Cu, 50.0f}, {0x84000Du, 50.0f},
                             {0x84000Eu, 100.0f}, {0x84000Fu, 0.03f}})
      EXPECT_FLOAT_EQ(map.Find(id)->mDefaultValue.Float(), value) << std::hex << id;
    // A parameter whose default is a whole number and not a float.
    struct Word {
      uint32_t id;
      uint8_t type;
      uint32_t word;
    };
    // Popup defaults count from zero: 4 for "Channel" is its fifth entry, "Luminance", and 0 for
    // "Path Type" is "Bump Map". For a checkbox 1 means ticked.
    const Word words[] = {{kChannelID, kParamTypePopup, 4},        {kPathTypeID, kParamTypePopup, 0},
                          {0x840017, kParamTypeCheckbox, 1},       {0x840018, kParamTypeCheckbox, 1},
                          {0x840019, kParamTypeCheckbox, 0},       {kSinglePhaseID, kParamTypeCheckbox, 1},
                          {0x7A011F, kParamTypeCheckbox, 0},       {0x84002E, kParamTypeCheckbox, 1}};
    for (const Word& w : words) distorttest::ExpectDescription(map, w.id, w.type, std::nullopt, std::nullopt, 0, w.word);
  });
}

// All cases run on one hosted filter in sequence, so the transitions between them are tested as
// well as the single states.
TEST_F(GlassFilterTest, SupervisionFollowsPathTypePathChoiceAndPaintAction) {
  filtertest::HostedFilter hosted(kFilterID);
  // Switched on before Setup so that the problem count read at the end covers the whole session.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  // Rows that follow the path type alone. "Single Path" is left out because it also depends on
  // "Choose Path".
  const uint32_t maskRows[] = {0x7A0118, kChoosePathID, kPositionID, kPathDirectionID, 0x7A011E, 0x870008,
                               kPaintActionID, 0x87000D, kStrokeWidthID, kDensityID, kTimeSpanID};
  // These need two conditions at once: the path type on masks and the paint action on "Wobbly".
  const uint32_t wobbleRows[] = {kWobbleWidthID, kWobbleHeightID, kWobbleSpeedID, kRandomSeedID};
  // Zero-based popup choices: {1, 2, 1} is "AE Mask" with "Choose Single Path" and "Wobbly", the
  // one combination here that enables every row tested except the bump layer.
  struct Case {
    int pathType, choose, action;
  };
  // The step from {1, 2, 1} to {0, 2, 1} shows that the rows go grey again although the other two
  // popups still ask for them. {1, 1, 1} shows wobble rows enabled while "Single Path" stays grey.
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}, {1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pathType << " " << c.choose << " " << c.action);
    hosted.SetPopup(kChoosePathID, c.choose);
    hosted.SetPopup(kPaintActionID, c.action);
    // Changed last, after the two popups it is combined with, so that the states checked below
    // come from all three values.
    ChangePopup(hosted, kPathTypeID, c.pathType);
    const bool masks = c.pathType == 1;
    // The bump layer and the mask rows exclude each other: exactly one of the two sources is open
    // to the user.
    EXPECT_EQ(hosted.Enabled(kBumpLayerID), !masks);
    for (uint32_t id : maskRows) EXPECT_EQ(hosted.Enabled(id), masks) << std::hex << id;
    EXPECT_EQ(hosted.Enabled(kSinglePathID), masks && c.choose == 2);
    for (uint32_t id : wobbleRows) EXPECT_EQ(hosted.Enabled(id), masks && c.action == 1) << std::hex << id;
  }
  // The chooser "Off" greys the "Apply PixelChooser" group.
  for (const int chooser : {0, 1, 0}) {
    ChangePopup(hosted, pixelchooser::kViewModeID, chooser);
    for (uint32_t id : {0x840017u, 0x840018u, 0x840019u}) EXPECT_EQ(hosted.Enabled(id), chooser != 0) << chooser;
  }
  // Without an effect reference nothing reaches the host, the chooser's group included: no
  // control changes and no call the host cannot place.
  hosted.SetPopup(pixelchooser::kViewModeID, 1);
  filtertest::InCall(hosted, [&](FilterShell& shell) {
    PF_InData* in = shell.GetInData();
    const PF_ProgPtr ref = in->effect_ref;
    // The log already holds the updates of the cases above, so only the difference across the
    // handler call counts.
    const size_t updates = hosted.host.Log().UiUpdates().size();
    in->effect_ref = nullptr;
    // The cast to a reference throws if the shell is not a GlassFilter, so the handler cannot be
    // tested on a wrong type unnoticed.
    EXPECT_EQ(dynamic_cast<GlassFilter&>(shell).HandleUserChangedSupervisorParameter(), 0);
    // Put back before the call ends, because the rest of the session works with the same input
    // data.
    in->effect_ref = ref;
    EXPECT_EQ(hosted.host.Log().UiUpdates().size(), updates);
  });
  EXPECT_EQ(hosted.host.Problems().Total(), 0u) << hosted.host.Problems().Describe();
  hosted.Finish();
}

TEST_F(GlassFilterTest, WidgetsAndTrackerTargets) {
  filtertest::HostedFilter hosted(kFilterID);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const auto calls = centredtest::Widgets(hosted);
  ASSERT_EQ(calls.size(), 3u);
  // The expected handles in drawing order. The angles 0, 30 and -30 are exact in a float, so they
  // can be compared with plain equality.
  const struct {
    uint32_t id;
    Pix32 colour;
    float angle;
  } want[] = {{kSmoothnessID, kOverlayColorRed, 0.0f},
              {kHeightID, kOverlayColorGreen, 30.0f},
              {kDisplacementID, kOverlayColorBlue, -30.0f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(calls[i].dial);
    EXPECT_EQ(calls[i].param, int(want[i].id));
    EXPECT_EQ(calls[i].centre, -1);
    EXPECT_EQ(calls[i].angle, want[i].angle);
    EXPECT_TRUE(centredtest::SameColour(calls[i].colour, want[i].colour)) << i;
  }
  // The same session is used again with the overlay checkbox cleared, which must remove all three
  // handles.
  hosted.SetCheckbox(0x84002E, false);
  EXPECT_TRUE(centredtest::Widgets(hosted).empty());
  hosted.Finish();
  // Takes the filter's id and not the hosted filter, so it can follow Finish. The ids pair with
  // the list entries in order: "None" with 0, "PixelChooser" with 0x610005 and "Light Position"
  // with the light's "Position" row, 0x840006.
  distorttest::ExpectTrackerDrives(kFilterID, "None|PixelChooser|Light Position", {0, 0x610005, 0x840006});
}

// Shared by both layer sources and by SourcePixels, so that rendered and expected pixel lists have
// the same length and order.
constexpr int kW = 48, kH = 36;

// An opaque pattern that varies along both axes. Used as its own bump it has slopes, so refraction
// moves visibly different colours.
testhost::LayerSource Hills() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    // v stays within 0.5 ± 0.4, that is 0.1 to 0.9, so no colour channel clips. At (0, 0) the sine
    // is 0, which gives v = 0.5 and the colour 0.5, 0.4, 0.5.
    const float v = 0.5f + 0.4f * std::sin(float(x) * 0.4f) * std::cos(float(y) * 0.3f);
    return PF_PixelFloat{1.0f, v, 0.8f * v, 1.0f - v};
  };
  return layer;
}

// One grey everywhere: as a bump it has the same height at each pixel, hence no slope to refract
// with.
testhost::LayerSource Flat() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  layer.mPixel = [](int32_t, int32_t, int32_t) { return PF_PixelFloat{1.0f, 0.5f, 0.5f, 0.5f}; };
  return layer;
}

using Setting = std::function<void(filtertest::HostedFilter&)>;

// What outlives the hosted filter of one render. The pixels are copied even when err is not 0.
struct Result {
  PF_Err err = 0;
  std::vector<Pix> pixels;
  PF_OutFlags2 outFlags2 = 0;
};

// A stopAt of 0 renders without an abort; a positive value arms the abort for that call. Settings
// are applied between Setup and the render.
Result Render(const Setting& set, int64_t stopAt = 0,
              testhost::HostProfile profile = testhost::HostProfile::AfterEffects()) {
  filtertest::HostedFilter hosted(kFilterID, profile);
  hosted.BindSource(Hills());
  EXPECT_EQ(hosted.dispatcher.Setup(), 0);
  set(hosted);
  // Armed after Setup and the settings, so that neither of them can be cut short.
  if (stopAt > 0) hosted.host.Abort().AtCall(stopAt);
  testhost::OwnedWorld out;
  Result r;
  r.err = hosted.Render(out);
  // Read straight after the render, before a later call to the filter can replace the last output.
  r.outFlags2 = hosted.dispatcher.LastOut().out_flags2;
  // Disarmed before the teardown, which must run to its end.
  hosted.host.Abort().Never();
  r.pixels = colortest::PixelsOf(out);
  out.Release();
  hosted.Finish();
  return r;
}

// Goes row by row from the top, x running fastest, because the result is compared by position with
// the rendered list.
std::vector<Pix> SourcePixels() {
  std::vector<Pix> pixels;
  const testhost::LayerSource layer = Hills();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const PF_PixelFloat p = layer.mPixel(0, x, y);
      // Integer builds scale to the white level and round to the nearest step; float builds keep
      // the value. With a white level of 255, for instance, 0.5 would give 127.5 and round to 128.
      const auto level = [](float u) {
        if constexpr (BuildTraits::kIsInteger)
          return BuildTraits::Channel(std::lround(double(u) * kBuildWhiteLevel));
        else
          return u;
      };
      pixels.push_back(Pix{{level(p.alpha), level(p.red), level(p.green), level(p.blue)}});
    }
  return pixels;
}

// The tolerance for pixels that should match: one step in integer builds, 1e-5 in float builds.
// Ten times this is the least that counts as a real difference.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

TEST_F(GlassFilterTest, TheRenderRoad) {
  const std::vector<Pix> source = SourcePixels();
  const Result glass = Render([](filtertest::HostedFilter&) {});
  ASSERT_EQ(glass.err, 0);
  // The default glass must visibly alter the source. Without this the comparisons with it below
  // could pass on a filter that does nothing.
  EXPECT_GT(centredtest::Largest(glass.pixels, source), 10 * kLevel);
  // "Mix with Original" 100 gives the source back.
  const Result mixed = Render([](filtertest::HostedFilter& h) { h.SetSlider(0x74, 100); });
  EXPECT_LE(centredtest::Largest(mixed.pixels, source), kLevel);
  // Flat glass with the light off: the source unmoved.
  const Result flat = Render([](filtertest::HostedFilter& h) {
    // Height 0 takes away the refraction, but the light could still shade a flat surface, so both
    // have to go before the source can come back.
    h.SetSlider(kHeightID, 0);
    h.SetCheckbox(0x840001, false);
  });
  EXPECT_LE(centredtest::Largest(flat.pixels, source), kLevel);
  // A flat "Bump Map" layer refracts nothing either.
  const Result flatBump = Render([](filtertest::HostedFilter& h) {
    // The source is still Hills. Had the filter kept using it as the bump, the refraction would
    // show in the comparison.
    h.effect.Params().BindLayer(h.IndexOf(kBumpLayerID), std::make_shared<testhost::LayerSource>(Flat()));
    h.SetCheckbox(0x840001, false);
  });
  EXPECT_LE(centredtest::Largest(flatBump.pixels, source), kLevel);
  // A "Bump Map" layer the host cannot check out (no pixels): the layer itself is the bump, and
  // no error is answered.
  const Result empty = Render([](filtertest::HostedFilter& h) {
    testhost::LayerSource none = Flat();
    // Only the size is zeroed. The light stays on, since the result is compared with the default
    // render and not with the source.
    none.mWidth = none.mHeight = 0;
    h.effect.Params().BindLayer(h.IndexOf(kBumpLayerID), std::make_shared<testhost::LayerSource>(none));
  });
  EXPECT_EQ(empty.err, 0);
  // Compared exactly, because the fallback should do the same arithmetic as the default render.
  EXPECT_EQ(centredtest::Largest(empty.pixels, glass.pixels), 0.0);
  // "AE Mask" on a layer without masks: the layer itself is the bump, as without the road.
  const Result noMasks = Render([](filtertest::HostedFilter& h) { h.SetPopup(kPathTypeID, 1); });
  EXPECT_EQ(centredtest::Largest(noMasks.pixels, glass.pixels), 0.0);
  // With the chooser "Off" the switches change nothing.
  const Result switches = Render([](filtertest::HostedFilter& h) {
    // The three values are the reverse of the defaults, 1, 1 and 0, so any influence of a switch
    // would show.
    h.SetCheckbox(0x840017, false);
    h.SetCheckbox(0x840018, false);
    h.SetCheckbox(0x840019, true);
  });
  EXPECT_EQ(centredtest::Largest(switches.pixels, glass.pixels), 0.0);
  // An abort before the work answers 517.
  EXPECT_EQ(Render([](filtertest::HostedFilter&) {}, 1).err, PF_Interrupt_CANCEL);
}

// Before After Effects 7 the 17 mask-path and stroke rows are not declared. No host of this
// platform reads the preserves-opacity bit, the TVQ bridge included, so no render sets it.
TEST_F(GlassFilterTest, RowsAndFlagsPerHost) {
  const uint32_t maskRows[] = {kPathTypeID,     0x7A0118,       kChoosePathID,   kSinglePathID,  kPathDirectionID,
                               kPositionID,     kMaskGroupEndID, kStrokeWidthID, kDensityID,     kTimeSpanID,
                               0x870008,        kPaintActionID, kWobbleWidthID,  kWobbleHeightID, kWobbleSpeedID,
                               kRandomSeedID,   kStrokeGroupEndID};
  for (bool older : {false, true}) {
    SCOPED_TRACE(older);
    filtertest::HostedFilter hosted(kFilterID, older ? testhost::HostProfile::AfterEffects(12, 11)
                                                     : testhost::HostProfile::AfterEffects());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // 122 rows less the 17 listed above make 105.
    EXPECT_EQ(hosted.effect.Params().Count(), older ? 105 : 122);
    for (uint32_t id : maskRows) EXPECT_EQ(hosted.Has(id), !older) << std::hex << id;
    // The bump layer does not belong to the mask rows and stays on both hosts.
    EXPECT_TRUE(hosted.Has(kBumpLayerID));
    hosted.Finish();
  }
  for (const testhost::HostProfile& profile :
       {testhost::HostProfile::AfterEffects(), testhost::HostProfile::AfterEffects(12, 11),
        testhost::HostProfile::Application(testhost::FourCC("TVQh"), 13, 2)}) {
    SCOPED_TRACE(profile.Describe());
    const Result r = Render([](filtertest::HostedFilter&) {}, 0, profile);
    EXPECT_EQ(r.err, 0);
    EXPECT_EQ(r.outFlags2 & 0x20000000, 0);
  }
}

// With "Use Host Lights" a point light of the composition lights the glass; with no light there
// the refracted source stays unlit, as with the filter's own light off.
TEST_F(GlassFilterTest, HostLightsLightTheGlass) {
  // Takes the "Use Host Lights" switch, whether the scene holds a light, and the filter's own
  // light switch, so that each can be varied alone.
  auto render = [](bool useHostLights, bool hostLight, bool ownLight) {
    return Render([&](filtertest::HostedFilter& h) {
      h.SetCheckbox(lightgroup::kUseHostLightsID, useHostLights);
      h.SetCheckbox(lightgroup::kLightOnID, ownLight);
      // Noise would add differences that have nothing to do with which light is used.
      h.SetSlider(lightgroup::kNoiseID, 0);
      if (!hostLight) return;
      testhost::SceneLayer& light = h.host.GetScene().AddLayer(AEGP_ObjectType_LIGHT, "Key");
      light.mLightType = AEGP_LightType_POINT;
      light.SetNumber(AEGP_LayerStream_INTENSITY, 100.0);
    });
  };
  const Result unlit = render(false, false, false);
  // The filter's own light is on here and must still have no effect: with the host switch set and
  // an empty scene the result has to equal the unlit one.
  const Result none = render(true, false, true);
  const Result lit = render(true, true, true);
  ASSERT_EQ(lit.err, 0);
  // Shows that the unlit picture is not simply the source, so the match on the next line does
  // speak for refraction without light.
  EXPECT_GT(centredtest::Largest(unlit.pixels, SourcePixels()), 10 * kLevel);  // refracted
  EXPECT_LE(centredtest::Largest(none.pixels, unlit.pixels), kLevel);
  EXPECT_GT(centredtest::Largest(lit.pixels, none.pixels), 10 * kLevel);
}

// Damaged settings and odd layers render without a fault and answer no error, in the current
// filter and its obsolete twin: non-finite sliders and light values (the host keeps floats as
// they come; each filter gets the ones it has), channels outside the list, a bump image of NaN,
// bump layers smaller or larger than the layer or without pixels, the mask road where there is
// one, 1 x 1 and 1 x 480 layers, and worlds the host refuses.
TEST_F(GlassFilterTest, BadInputRendersWithoutFault) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Builds a setting that binds a bump of any size. Only a non-finite value replaces the pixels; a
  // finite one such as 1.0f leaves the Hills pattern, which is computed from coordinates and so
  // fits any size.
  const auto bumpOf = [](int width, int height, float value) {
    return [=](filtertest::HostedFilter& h) {
      testhost::LayerSource bump = Hills();
      bump.mWidth = width;
      bump.mHeight = height;
      if (!std::isfinite(value)) bump.mPixel = [=](int32_t, int32_t, int32_t) { return PF_PixelFloat{value, value, value, value}; };
      h.effect.Params().BindLayer(h.IndexOf(kBumpLayerID), std::make_shared<testhost::LayerSource>(bump));
    };
  };
  // Puts one value into every listed slider, skipping those the filter does not have, so that one
  // list serves both filters.
  const auto sliders = [](double value) {
    return [=](filtertest::HostedFilter& h) {
      for (uint32_t id : {kHeightID, kDisplacementID, kSmoothnessID, 0x840004u, 0x84000Au, 0x84000Cu, 0x84000Du,
                          0x84000Eu, 0x84000Fu, 0x840010u, 0x840011u, 0x74u})
        if (h.Has(id)) h.SetSlider(id, value);
    };
  };
  // A stored popup value the host itself would not take.
  const auto storedChannel = [](int32_t value) {
    return [=](filtertest::HostedFilter& h) {
      // Starts from the declared record, so that only the popup value is damaged.
      PF_ParamDef record = h.effect.Params().Declared(h.IndexOf(kChannelID));
      record.u.pd.value = value;
      h.effect.Params().SetRecord(h.IndexOf(kChannelID), record);
    };
  };
  // The twin has no mask road: its masks are left unread.
  const auto masks = [](filtertest::HostedFilter& h) {
    h.effect.Masks().Add(1, testhost::PolygonShape({{0, 0}, {1, 0}, {1, 40}, {0, 40}}, false));
    if (!h.Has(kPathTypeID)) return;
    h.SetPopup(kPathTypeID, 1);
    h.SetSlider(kStrokeWidthID, 500);
  };
  // Either light type with the point light's settings damaged.
  const auto pointLight = [&](double value) {
    return [=](filtertest::HostedFilter& h) {
      sliders(value)(h);
      h.SetPopup(lightgroup::kLightTypeID, 1);
    };
  };
  // The width and height are those of the source layer; a bump's size is given separately inside
  // its setting.
  const struct {
    const char* name;
    int width, height;
    Setting set;
  } cases[] = {
      {"NaN", kW, kH, sliders(kNaN)},
      {"+inf", kW, kH, sliders(kInf)},
      {"-inf", kW, kH, sliders(-kInf)},
      {"NaN, point light", kW, kH, pointLight(kNaN)},
      {"+inf, point light", kW, kH, pointLight(kInf)},
      {"-inf, point light", kW, kH, pointLight(-kInf)},
      {"largest", kW, kH, sliders(1e30)},
      {"Channel -1", kW, kH, storedChannel(0)},
      {"Channel 255", kW, kH, storedChannel(256)},
      {"NaN bump", kW, kH, bumpOf(kW, kH, float(kNaN))},
      {"smaller bump", kW, kH, bumpOf(7, 5, 1.0f)},
      {"larger bump", kW, kH, bumpOf(3 * kW, 2 * kH, 1.0f)},
      {"bump without pixels", kW, kH, bumpOf(0, 0, 1.0f)},
      {"1 x 1", 1, 1, [](filtertest::HostedFilter&) {}},
      {"1 x 480", 1, 480, [](filtertest::HostedFilter&) {}},
      {"1 x 480 with a bump", 1, 480, bumpOf(kW, kH, 1.0f)},
      {"1 x 1 masks", 1, 1, masks},
      {"1 x 480 masks", 1, 480, masks},
  };
  for (const uint32_t filter : {uint32_t(kFilterID), uint32_t(GlassFilterObsNS::kFilterID)})
    for (const auto& c : cases) {
      // Names filter and case, because the same case list runs once for each filter.
      SCOPED_TRACE(testing::Message() << filter << " " << c.name);
      filtertest::HostedFilter hosted(filter);
      testhost::LayerSource layer = Hills();
      layer.mWidth = c.width;
      layer.mHeight = c.height;
      hosted.BindSource(layer);
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      // Runs after Setup, because the settings look up parameters that the filter declares there.
      c.set(hosted);
      testhost::OwnedWorld out;
      EXPECT_EQ(hosted.Render(out), 0);
      out.Release();
      hosted.Finish();
    }
  // A host short of memory may refuse any world of the render, the bump's included: the
  // render answers out of memory or, for the bump, uses the layer itself; it never faults.
  for (const uint32_t filter : {uint32_t(kFilterID), uint32_t(GlassFilterObsNS::kFilterID)})
  for (int32_t successes = 0; successes < 6; ++successes) {
    SCOPED_TRACE(testing::Message() << filter << " " << successes);
    filtertest::HostedFilter hosted(filter);
    hosted.BindSource(Hills());
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // A bump layer is bound so that its world can be among the refused ones.
    bumpOf(kW, kH, 1.0f)(hosted);
    // Lets the given number of allocations succeed and refuses those after it. Going from 0 to 5
    // moves the first refusal through the render step by step; arming it after Setup keeps the
    // setup out of it.
    hosted.host.Worlds().FailAllocationAfter(successes);
    testhost::OwnedWorld out;
    const PF_Err err = hosted.Render(out);
    // Both answers are valid, because the outcome depends on which world was refused. Any other
    // error fails the test.
    EXPECT_TRUE(err == 0 || err == PF_Err_OUT_OF_MEMORY) << err;
    // Ends the refusals before the world is released and the session is closed.
    hosted.host.Worlds().FailAllocationAfter(-1);
    out.Release();
    hosted.Finish();
  }
}

}  // namespace
