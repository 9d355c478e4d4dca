// "KRV Vidar Adedo", "KRV Vivuv Ozirero" and "KRV Vivir Adidi" through the test host, as one
// table of the three: their rows, the ranges a Final Cut host gets, the identifiers projects
// store, their answers, "Color" following "Color Style", their handles, the tracker's and the
// chooser's use of "Light Position" and the mix with the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LightHostedRenders.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/blur/CenteredFilterHarness.h"
#include "filters/light/smear/LightSmearFilter.h"
#include "filters/light/vidaradedo/VidarAdedoFilter.h"
#include "filters/light/viviradidi/VivirAdidiFilter.h"
#include "filters/light/vivuvozirero/VivuvOzireroFilter.h"
#include "filters/stylize/StylizeCenterChecks.h"
#include "filters/stylize/StylizeDescriptorChecks.h"
#include "filters/stylize/StylizeSupervisionChecks.h"
#include "image/BuildPixel.h"
#include "params/ParamDescription.h"
#include "shell/registry/AERegistry.h"
#include "tracker/AEMotionTrackerFilter.h"
#include "ui/OverlayColors.h"

namespace {

using namespace lightsmear;
using centredtest::Largest;
using filtertest::HostedFilter;

class LightSmearFilterTest : public filtertest::FilterHostTest {};

// One overlay handle a filter is expected to draw. HandlesAndTrackerTargets compares these by
// index with the calls the host recorded, so their order in a member's list must be the drawing
// order. The centre is no field because all three filters hang their handles on "Light Position".
struct Widget {
  bool dial;
  uint32_t param;
  Pix32 colour;
  // Compared for exact equality; whole degrees such as 15 or -30 are exact in a float, a fraction
  // like 0.1 would not be.
  float angle;
};

// What differs between the three filters; the tests loop over kMembers and read the rest as common
// to all. A few branches still test id 243 directly, to leave out "Ray Arc".
struct Member {
  int32_t id;
  const char* name;
  std::span<const AEParamInfo> (*table)();
  // Each call makes a new filter that the caller owns, held through the base class so one test
  // body serves all three.
  std::unique_ptr<LightSmearFilter> (*make)();
  std::vector<uint32_t> own;  // rows 3 on, up to "Mix with Original"
  // lengthLimit is also the switch for "Ray Length" itself: at 0 the tests expect the control to
  // be absent and never set its slider.
  double strengthLimit, lengthLimit;  // slider maxima under Final Cut; 0: not described
  // Equals own.size() + 1: with 10 own rows, controls 3 to 11 are the nine before "Mix with
  // Original", which is control 12.
  int lastHistorical;                 // the last control with a stored identifier of its own
  std::vector<Widget> widgets;
};

// The point control goes by the identifier of its x half; the y identifier has a default value but
// no control.
constexpr uint32_t kPosition = kLightPositionXID, kStrength = kLightStrengthID, kFocus = kLightFocusID;
constexpr uint32_t kLength = kRayLengthID, kArc = kRayArcID, kFalloff = kRayFalloffID, kHalo = kHaloAlphaID;
constexpr uint32_t kMixID = 0x74;

// Only 247 has both "Ray Length" and "Ray Arc"; 243 lacks the arc and 248 the length. The own
// lists follow the order of the table rows, and each identifier in them needs an entry in the
// names map of TablesRowByRow, whose at() throws otherwise.
const Member kMembers[] = {
    {243, "KRV Vidar Adedo", LightBlastFilterNS::sParamArray,
     [] { return std::unique_ptr<LightSmearFilter>(new LightBlastFilterNS::LightBlastFilter); },
     {kPosition, kStrength, kFocus, kLength, kFalloff, kHalo, kThresholdID, kColorStyleID, kColorID, kMixID}, 10,
     300, 11,
     {{false, kStrength, kOverlayColorRed, 0.0f},
      {false, kFocus, kOverlayColorGreen, 30.0f},
      {false, kLength, kOverlayColorBlue, -30.0f}}},
    {247, "KRV Vivuv Ozirero", LightTornadoFilterNS::sParamArray,
     [] { return std::unique_ptr<LightSmearFilter>(new LightTornadoFilterNS::LightTornadoFilter); },
     {kPosition, kStrength, kFocus, kLength, kArc, kFalloff, kHalo, kThresholdID, kColorStyleID, kColorID, kMixID},
     5, 500, 12,
     {{true, kArc, kOverlayColorRed, 0.0f},
      {false, kStrength, kOverlayColorGreen, 15.0f},
      {false, kFocus, kOverlayColorBlue, -15.0f},
      {false, kLength, kOverlayColorYellow, 45.0f}}},
    {248, "KRV Vivir Adidi", LightWhirlFilterNS::sParamArray,
     [] { return std::unique_ptr<LightSmearFilter>(new LightWhirlFilterNS::LightWhirlFilter); },
     {kPosition, kStrength, kFocus, kArc, kFalloff, kHalo, kThresholdID, kColorStyleID, kColorID, kMixID}, 5, 0, 11,
     {{true, kArc, kOverlayColorRed, 0.0f},
      {false, kStrength, kOverlayColorGreen, 15.0f},
      {false, kFocus, kOverlayColorBlue, -15.0f}}},
};

// A row without popup text may hold a null pointer, from which a std::string must not be built; it
// compares as empty instead.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

TEST_F(LightSmearFilterTest, TablesRowByRow) {
  // Expected name and mNumber of each own row, by identifier, since the filters share these rows
  // but place them differently.
  const std::map<uint32_t, std::pair<const char*, int64_t>> names = {
      {kPosition, {"Light Position", 0}}, {kStrength, {"Light Strength", 2}}, {kFocus, {"Light Focus", 2}},
      {kLength, {"Ray Length", 2}},       {kArc, {"Ray Arc", 0}},             {kFalloff, {"Ray Falloff", 1}},
      {kHalo, {"Halo Alpha", 0}},         {kThresholdID, {"Threshold", 1}},   {kColorStyleID, {"Color Style", 2}},
      {kColorID, {"Color", 0}},           {kMixID, {"Mix with Original", 1}}};
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    const std::span<const AEParamInfo> table = m.table();
    const size_t own = m.own.size();
    // Three head rows, the filter's own, 37 of the tracker and 31 of the chooser: 81 rows for 243
    // and 248, 82 for 247. It is an ASSERT because the indices below would run past a shorter
    // table.
    ASSERT_EQ(table.size(), 3 + own + 37 + 31);
    stylizetest::ExpectHeadRows(table, m.name);
    for (size_t i = 0; i < own; ++i) {
      const AEParamInfo& row = table[3 + i];
      SCOPED_TRACE(names.at(m.own[i]).first);
      EXPECT_EQ(row.mParamID, m.own[i]);
      EXPECT_STREQ(row.mName, names.at(m.own[i]).first);
      EXPECT_EQ(row.mNumber, names.at(m.own[i]).second);
      EXPECT_EQ(row.mFlags, 0x20);
    }
    // "Color Style" is own row 7 in a list of 10 and own row 8 in the list of 11, where "Ray Arc"
    // pushes it down by one; own - 10 adds that step.
    EXPECT_EQ(Text(table[3 + 7 + (own - 10)].mText), "Source|Colorize");
    // First rows of the two shared blocks: 13 and 50 with 10 own rows, 14 and 51 with 11. The
    // tracker block therefore ends at chooser - 1.
    const size_t tracker = 3 + own, chooser = tracker + 37;
    EXPECT_EQ(table[tracker].mParamID, 0x400828u);
    EXPECT_EQ(table[chooser - 1].mParamID, 0x400829u);
    EXPECT_EQ(table[chooser].mParamID, 0x610021u);
    EXPECT_EQ(table[chooser + 1].mParamID, pixelchooser::kApplyID);
    EXPECT_STREQ(table[chooser + 1].mName, "Apply PixelChooser");
    EXPECT_EQ(Text(table[chooser + 1].mText), "Post-Effect|Pre-Effect|Both");
    EXPECT_EQ(table[chooser + 7].mParamID, pixelchooser::kShapeID);
    EXPECT_EQ(table[chooser + 7].mNumber, 11);
    EXPECT_EQ(table.back().mParamID, 0x61001Cu);
  }
}

TEST_F(LightSmearFilterTest, RangesStorageAndAnswers) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    // The valid ranges and defaults must be the same in both hosts; only the slider ranges may
    // differ.
    for (const bool finalCut : {false, true}) {
      SCOPED_TRACE(finalCut ? "Final Cut" : "After Effects");
      HostedFilter hosted(m.id, finalCut ? testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2)
                                         : testhost::HostProfile::AfterEffects());
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      const PF_ParamDef strength = hosted.Declared(kStrength);
      // Slider values are 16.16 fixed point, so -50 << 16 stands for -50.0.
      EXPECT_EQ(strength.u.fd.valid_min, -50 << 16);
      EXPECT_EQ(strength.u.fd.valid_max, 100 << 16);
      // For 243 this is 10 * 65536 = 655360 under Final Cut and 3 * 65536 = 196608 under After
      // Effects.
      EXPECT_EQ(strength.u.fd.slider_max, int32_t((finalCut ? m.strengthLimit : 3) * 65536));
      EXPECT_EQ(strength.u.fd.dephault, 1 << 16);
      EXPECT_EQ(hosted.Has(kLength), m.lengthLimit != 0);
      if (m.lengthLimit != 0) {
        const PF_ParamDef length = hosted.Declared(kLength);
        EXPECT_EQ(length.u.fd.valid_min, -1000 << 16);
        // The slider is symmetric about 0, while the valid range reaches further, down to -1000.
        EXPECT_EQ(length.u.fd.slider_min, -int32_t((finalCut ? m.lengthLimit : 100) * 65536));
        EXPECT_EQ(length.u.fd.slider_max, int32_t((finalCut ? m.lengthLimit : 100) * 65536));
      }
      EXPECT_EQ(hosted.Declared(kFalloff).u.fd.dephault, 50 << 16);
      EXPECT_EQ(hosted.Declared(kThresholdID).u.fd.valid_max, 255 << 16);
      // Opaque yellow.
      const PF_ParamDef colour = hosted.Declared(kColorID);
      EXPECT_EQ(colour.u.cd.dephault.alpha, 255);
      EXPECT_EQ(colour.u.cd.dephault.red, 255);
      EXPECT_EQ(colour.u.cd.dephault.green, 255);
      EXPECT_EQ(colour.u.cd.dephault.blue, 0);
      // Described for the blur, declared to no control.
      for (const uint32_t id : {familyparams::kKindID, familyparams::kInterpolationID, kLightPositionYID})
        EXPECT_FALSE(hosted.Has(id)) << std::hex << id;
      hosted.Finish();
    }

    // The hosted filters of the loop are gone by now. The remaining answers come from a filter
    // object made directly, so the parameter description is chosen by filter id before make().
    SetCurrentParamDesciption(uint32_t(m.id), true, true);
    const std::unique_ptr<LightSmearFilter> filter = m.make();
    EXPECT_STREQ(filter->GetFilterName(), m.name);
    EXPECT_STREQ(filter->GetPresetMatchName(), m.name);
    EXPECT_STREQ(filter->GetFilterCategory(), "KRV Light");
    EXPECT_EQ(filter->GetMyOutFlags(), 0);
    EXPECT_EQ(filter->GetOutFlags2(), 0x1000);
    EXPECT_FALSE(filter->HasSplitScreenAuto());
    EXPECT_TRUE(filter->HasMotionTracker());
    EXPECT_EQ(filter->GetDefaultValue(familyparams::kKindID).Int(), 1);
    EXPECT_EQ(filter->GetDefaultValue(familyparams::kInterpolationID).Int(), 1);
    EXPECT_FLOAT_EQ(filter->GetDefaultValue(kLightPositionYID).Float(), 0.5f);
    EXPECT_EQ(filter->GetParameterType(kLength) != kParamTypeUndescribed, m.lengthLimit != 0);
    LightSmearFilter* chooser = filter.get();
    EXPECT_EQ(chooser->GetPCSpecialControlNumber(), 3);
    std::string items;
    EXPECT_EQ(chooser->BuildDynamicPopupString(items, 0), 3);
    EXPECT_EQ(items, "None|PixelChooser|Light Position");
    // The two controls ahead of "Light Position" have stored identifiers of their own, outside the
    // run that starts at 1.
    EXPECT_EQ(filter->MapControlIDForHostStorage(1), 0x840013);
    EXPECT_EQ(filter->MapControlIDForHostStorage(2), 0x84002E);
    // Stored projects depend on these numbers: "Light Position", control 3, is stored as 1, and
    // for 243 "Color", control 11, as 9.
    for (int n = 3; n <= m.lastHistorical; ++n) EXPECT_EQ(filter->MapControlIDForHostStorage(short(n)), n - 2) << n;
    // From here on a control is stored under its parameter identifier: first "Mix with Original",
    // then the first tracker row.
    EXPECT_EQ(filter->MapControlIDForHostStorage(short(m.lastHistorical + 1)), int(kMixID));
    EXPECT_EQ(filter->MapControlIDForHostStorage(short(m.lastHistorical + 2)), 0x400828);
  }
}

// "Color" is enabled and named "Color" under "Colorize" only; without the parameter utilities
// nothing changes.
TEST_F(LightSmearFilterTest, ColorFollowsColorStyle) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    HostedFilter hosted(m.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // No popup has changed yet, so this call alone must bring "Color" into line with the default
    // style, which leaves it disabled.
    ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
    EXPECT_FALSE(hosted.Enabled(kColorID));
    // Covers both directions and ends on "Colorize", so "Color" is enabled when the suite is
    // withdrawn below.
    for (const int style : {1, 0, 1}) {
      stylizetest::ChangePopup(hosted, kColorStyleID, style);
      EXPECT_EQ(hosted.Enabled(kColorID), style == 1);
      EXPECT_STREQ(hosted.Declared(kColorID).name, "Color");
    }
    // Style 0 would normally disable "Color"; that it stays enabled shows the change was skipped
    // without the suite.
    hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
    stylizetest::ChangePopup(hosted, kColorStyleID, 0);
    EXPECT_TRUE(hosted.Enabled(kColorID));
    hosted.Finish();
  }
}

TEST_F(LightSmearFilterTest, HandlesAndTrackerTargets) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    HostedFilter hosted(m.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const auto calls = centredtest::Widgets(hosted);
    // Must hold before the loop, which indexes m.widgets by the number of recorded calls.
    ASSERT_EQ(calls.size(), m.widgets.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].dial, m.widgets[i].dial) << i;
      EXPECT_EQ(calls[i].param, int(m.widgets[i].param)) << i;
      EXPECT_EQ(calls[i].centre, int(kPosition)) << i;
      EXPECT_EQ(calls[i].angle, m.widgets[i].angle) << i;
      EXPECT_TRUE(centredtest::SameColour(calls[i].colour, m.widgets[i].colour)) << i;
    }
    hosted.SetCheckbox(familyparams::kShowOverlayControlsID, false);
    EXPECT_TRUE(centredtest::Widgets(hosted).empty());
    // Popup item and the parameter the tracker should then drive: 2 is "Light Position", 1 a
    // chooser parameter, 0 none. The second apply slot stays 0 for each of them.
    for (auto [item, id] : {std::pair{2, int(kPosition)}, {1, 0x610005}, {0, 0}}) {
      hosted.SetPopup(AEMotionTrackerFilter::kApplyID, item);
      filtertest::InCall(hosted, [&](FilterShell& shell) {
        EXPECT_EQ(shell.GetMTApplyParam(0), id) << item;
        EXPECT_EQ(shell.GetMTApplyParam(1), 0);
      });
    }
    hosted.Finish();
  }
}

constexpr int kW = 48, kH = 36;
// The unit for comparing renders: one level in the integer builds, 1e-5 in the float build.
const double kLevel = BuildTraits::kIsInteger ? 1.0 : 1e-5;

// Partly transparent, bright stripes: every setting shows in the rays.
testhost::LayerSource Picture() {
  testhost::LayerSource layer;
  layer.mWidth = kW;
  layer.mHeight = kH;
  // Alpha, red, green, blue. Pixel (4, 5) has x + y = 9, so its alpha is 0.4, with red 4/5, green
  // 0 and blue 2/6. The channels repeat at different periods, so a shifted or swapped channel
  // shows up as a difference.
  layer.mPixel = [](int32_t, int32_t x, int32_t y) {
    return PF_PixelFloat{(x + y) % 9 == 0 ? 0.4f : 1.0f, float(x % 6) / 5.0f, float(y % 5) / 4.0f,
                         float((x + y) % 7) / 6.0f};
  };
  return layer;
}

// Renders Picture() once through the host, with `set` applied to the filter's controls; whatever
// it leaves alone keeps its default.
std::vector<Pix> Render(int32_t id, const std::function<void(HostedFilter&)>& set) {
  return centredtest::RenderPixels(uint32_t(id), Picture(), set);
}


// Without a chooser after the effect, "Mix with Original" 100 gives the source back and 0 the
// rays alone.
TEST_F(LightSmearFilterTest, MixWithOriginalHundredReturnsTheSource) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    // Settings that make the rays clearly visible, touching only sliders the filter has.
    auto rays = [&](HostedFilter& h) {
      h.SetSlider(kFocus, 50);
      if (m.lengthLimit != 0) h.SetSlider(kLength, 50);
      if (m.id != 243) h.SetSlider(kArc, 90);
    };
    const std::vector<Pix> mixed = Render(m.id, [&](HostedFilter& h) {
      rays(h);
      h.SetSlider(kMixID, 100);
    });
    // The mix slider is not set here and stays at its default.
    const std::vector<Pix> alone = Render(m.id, rays);
    // Guards the next check: if the rays changed nothing, a mix that did nothing would also return
    // the source.
    EXPECT_GT(Largest(mixed, alone), 10 * kLevel);
    // The extra hundredth leaves room for rounding when a channel is off by exactly one level.
    EXPECT_LE(lighttest::LargestFromLayer(mixed, Picture()), kLevel * 1.01);
  }
}

// "Distance to Effect Center" centres the region on "Light Position"; the tracker's "Light
// Position" item moves the light as the point does.
TEST_F(LightSmearFilterTest, TheChooserAndTheTrackerUseLightPosition) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    // Handed to the shared check, which renders with settings of its own. They are applied last,
    // so they win over the ones made here.
    auto render = [&](const std::function<void(HostedFilter&)>& set) {
      return Render(m.id, [&](HostedFilter& h) {
        h.SetSlider(kFocus, 60);
        if (m.lengthLimit != 0) h.SetSlider(kLength, 40);
        if (m.id != 243) h.SetSlider(kArc, 60);
        set(h);
      });
    };
    // The picture size lets the check place points in it, and kLevel is its tolerance.
    stylizetest::ExpectChooserAndTrackerUseCenter(render, kPosition, kW, kH, kLevel);
  }
}

}  // namespace
