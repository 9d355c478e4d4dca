// What Water Waves, EZ Lazy Waves and EZ Ripples answer around their parameters: the
// descriptions (limited or not) and the identifiers the host stores, the EZ filters' fixed
// wave model read from descriptions alone, "Manual Focus" following "Spotlight Focus", the
// tracker's items and the widgets.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "DistortDescriptionCheck.h"
#include "DistortTrackerCheck.h"
#include "WidgetRecorder.h"
#include "chooser/PixelChooserParamIds.h"
#include "filters/FilterHostFixture.h"
#include "filters/distort/ezwaves/EZWavesFilter.h"
#include "filters/distort/waterwaves/WaterWavesFilter.h"
#include "params/KeyFrame.h"
#include "params/ParamDescription.h"
#include "params/ParamDescriptionSlots.h"
#include "shell/FilterShell.h"
#include "shell/ShellHooks.h"
#include "shell/registry/AERegistry.h"
#include "ui/ContainerOverlay.h"
#include "ui/OverlayColors.h"
#include "ui/RotationWidget.h"

namespace {

using namespace WaterWavesFilterNS;

// Nothing reads this sum. Its initialiser calls into all three filters' sources, so a linker that
// takes objects from a library on demand has a reason to keep them.
[[maybe_unused]] const size_t kLinked = WaterWavesFilterNS::sParamArray().size() +
                                        EZLazyWavesFilterNS::sParamArray().size() + EZRipplesFilterNS::sParamArray().size();

// The numbers the filters are registered under: the hosted filter, the description map and the
// registry are all asked by them.
constexpr uint32_t kLazy = 226, kRipples = 227, kWater = 241;
// The type codes a description carries. A point takes two entries, its X under kPoint and its Y
// under the literal 3 in the table below.
constexpr uint8_t kSlider = 0, kAngle = 1, kPoint = 2, kColour = 12, kCheckbox = 17, kPopup = 18, kPercent = 39;

using distorttest::ExpectDescription;
using distorttest::Range;

// One description: ranges for sliders, angles and points, the default as a float or a word.
struct Described {
  uint32_t id;
  uint8_t type;
  // Empty for popups, checkboxes and colours, which have no range. A limited host changes the
  // slider's span only: `valid` is expected to be the same in both.
  std::optional<Range> valid, slider, limitedSlider;
  // The default of sliders, angles, points and percentages. Rows whose default is a word leave 0
  // here.
  float dephault;
  uint32_t word = 0;  // popup item, checkbox, or a colour's packed default
  // Expected state of the descriptor's mReservedFlag. It is compared just for popups and
  // checkboxes: in these tables the popups set it and the checkboxes don't.
  bool valueFlag = false;
};

// In degrees. An angle accepts nearly a hundred turns either way, while its slider spans one turn
// each way.
constexpr Range kAngleRange{-35999, 35999}, kTurn{-360, 360}, kUnit{0, 1}, kHundred{0, 100};

// Goes through ParameterValue so that an expected colour is packed in the same way as the
// described default it is compared with.
uint32_t Packed(Pix32 c) { return ParameterValue::FromColour(c).Bits(); }

std::vector<Described> WaterWavesDescriptions() {
  // Alpha comes first, so this is opaque black, not a transparent red.
  const uint32_t black = Packed(Pix32{{255, 0, 0, 0}});
  // Each row reads id, type, valid range, slider, limited slider, float default, word default,
  // flag. "Wave count", for example, accepts 0 to 100 in both hosts and starts at 5, but its
  // slider shows 1 to 10 normally and 1 to 100 when limited.
  return {
      {0x84002E, kCheckbox, {}, {}, {}, 0, 1},
      {kWaveCountID, kSlider, Range{0, 100}, Range{1, 10}, Range{1, 100}, 5},
      {kAmplitudeID, kSlider, Range{-10000, 10000}, kHundred, Range{-300, 300}, 30},
      {kSpeedID, kSlider, Range{-1000, 10000}, kHundred, Range{-100, 100}, 20},
      {kDirectionID, kAngle, kAngleRange, kTurn, kTurn, 45},
      {kDirectionSpreadID, kAngle, kAngleRange, kTurn, kTurn, 90},
      {kWavelengthID, kSlider, Range{2, 1000}, Range{5, 100}, Range{2, 200}, 20},
      {kWavelengthSpreadID, kSlider, Range{0, 1000}, Range{0, 90}, Range{0, 250}, 45},
      {kEdgeTreatmentID, kPopup, {}, {}, {}, 0, 0, true},
      {kViewTextureID, kPopup, {}, {}, {}, 0, 0, true},
      {kSpotlightXID, kPoint, kUnit, kUnit, kUnit, 0.65f},
      {kSpotlightYID, 3, kUnit, kUnit, kUnit, 0.65f},
      {kSpotColorID, kColour, {}, {}, {}, 0, Packed(Pix32{{255, 150, 255, 255}})},
      {kSpotIntensityID, kSlider, Range{0, 2000}, Range{0, 300}, Range{0, 300}, 100},
      {kSpotFocusID, kPopup, {}, {}, {}, 0, 2, true},
      {kManualFocusID, kSlider, Range{1, 500}, Range{1, 500}, Range{1, 500}, 100},
      {kSpotWidthID, kSlider, Range{0, 400}, kHundred, Range{0, 200}, 15},
      {kTopColorID, kColour, {}, {}, {}, 0, black},
      {kBottomColorID, kColour, {}, {}, {}, 0, black},
      {kLeftColorID, kColour, {}, {}, {}, 0, Packed(Pix32{{255, 0, 192, 0}})},
      {kRightColorID, kColour, {}, {}, {}, 0, black},
      {kReflectionsID, kPercent, kHundred, kHundred, kHundred, 0},
      {kAlphaFromWaveID, kCheckbox, {}, {}, {}, 0, 0},
      {kLightOnlyID, kCheckbox, {}, {}, {}, 0, 0},
      {kRandomSeedID, kSlider, Range{0, 32767}, Range{0, 200}, Range{0, 200}, 1},
      {0x7A0008, kSlider, Range{-1000, 1000}, kHundred, Range{-300, 300}, 0},
      {0x610017, kSlider, Range{0, 1000}, Range{0, 50}, Range{0, 50}, 5},
  };
}

// The EZ filters: the shown five and "Undistort", then the fixed model, which has no limited form.
std::vector<Described> EZDescriptions(float speed, float limitedSpeed, float direction, float waves, float amplitude,
                                      float spread, float wavelength, float wavelengthSpread) {
  // The arguments are all that tells the two EZ filters apart. The limited speed is symmetric: 500
  // gives a slider of -500 to 500. The rows of the fixed model repeat one range for slider and
  // limited slider, and the spotlight's intensity is 0 here where Water Waves starts at 100.
  return {
      {0x84002E, kCheckbox, {}, {}, {}, 0, 1},
      {kSpeedID, kSlider, Range{-1000, 10000}, kHundred, Range{-limitedSpeed, limitedSpeed}, speed},
      {kDirectionID, kAngle, kAngleRange, kTurn, kTurn, direction},
      {kEdgeTreatmentID, kPopup, {}, {}, {}, 0, 0, true},
      {kRandomSeedID, kSlider, Range{0, 32767}, Range{0, 200}, Range{0, 200}, 1},
      {0x7A0008, kSlider, Range{-1000, 1000}, kHundred, Range{-300, 300}, 0},
      {kWaveCountID, kSlider, Range{0, 100}, Range{1, 10}, Range{1, 10}, waves},
      {kAmplitudeID, kSlider, Range{-10000, 10000}, kHundred, kHundred, amplitude},
      {kDirectionSpreadID, kAngle, kAngleRange, kTurn, kTurn, spread},
      {kWavelengthID, kSlider, Range{2, 1000}, Range{5, 100}, Range{5, 100}, wavelength},
      {kWavelengthSpreadID, kSlider, Range{0, 1000}, Range{0, 90}, Range{0, 90}, wavelengthSpread},
      {kAlphaFromWaveID, kCheckbox, {}, {}, {}, 0, 0},
      {kLightOnlyID, kCheckbox, {}, {}, {}, 0, 0},
      {kReflectionsID, kPercent, kHundred, kHundred, kHundred, 0},
      {kSpotIntensityID, kSlider, Range{0, 2000}, Range{0, 300}, Range{0, 300}, 0},
      {0x610017, kSlider, Range{0, 1000}, Range{0, 50}, Range{0, 50}, 5},
  };
}

// Described by Water Waves only: the EZ filters' key frames answer 0 for them.
constexpr uint32_t kLightingIDs[] = {kViewTextureID, kSpotlightXID, kSpotlightYID, kSpotColorID, kSpotFocusID,
                                     kManualFocusID, kSpotWidthID,  kTopColorID,   kBottomColorID, kLeftColorID,
                                     kRightColorID};

struct Member {
  uint32_t id;
  const char* name;
  // Counts control 0 as well, so the last control is params - 1 and the number itself is one past
  // the end.
  int params;
  std::vector<Described> descriptions;
  // Covers the leading controls only, up to the first of the tracker's rows, 0x400828. Entry i
  // belongs to control i + 1, because control 0 is left out.
  std::vector<int32_t> stored;  // by control number from 1
};

// The model numbers given to EZDescriptions stand a second time in the key frame test below, so a
// change to a filter's defaults has to reach both places.
const Member kMembers[] = {
    {kWater, "KRV Water Waves", 94, WaterWavesDescriptions(),
     {0x840013, 0x84002E, 1, 2, 3, 4, 5, 6, 7, 0x8E0044, 0x8E00B1, 8, 9, 0x8E0038, 10, 0x8E0039, 11, 12, 13, 14, 15,
      16, 17, 0x8E0045, 18, 0x7A0008, 0x400828}},
    {kLazy, "KRV EZ Lazy Waves", 75, EZDescriptions(2, 500, 0, 5, 100, 66, 40, 50),
     {0x840013, 0x84002E, 1, 2, 0x8E0044, 3, 0x7A0008, 0x400828}},
    {kRipples, "KRV EZ Ripples", 75, EZDescriptions(15, 1000, 81, 3, 40, 30, 14, 55.9f),
     {0x840013, 0x84002E, 1, 2, 0x8E0044, 3, 0x7A0008, 0x400828}},
};

class WavesFilters : public filtertest::FilterHostTest {};

TEST_F(WavesFilters, DescriptionsAndStoredIdentifiersAsPublishedLimitedOrNot) {
  // Every filter goes through both kinds of host, six set-ups in all, each with a fresh hosted
  // filter.
  for (bool limited : {false, true}) {
    for (const Member& m : kMembers) {
      SCOPED_TRACE(testing::Message() << m.name << distorttest::HostName(limited));
      filtertest::HostedFilter hosted(m.id, distorttest::DescribingHost(limited));
      ASSERT_EQ(hosted.dispatcher.Setup(), 0);
      // Taken after Setup, so that the map holds what this host was given.
      const ParamDescription& map = *GetCurrentParamInfoPtr(m.id);
      for (const Described& d : m.descriptions) {
        // Only the slider's expectation depends on the host. The valid range and the default have
        // to hold in both.
        ExpectDescription(map, d.id, d.type, d.valid, limited ? d.limitedSlider : d.slider, d.dephault, d.word);
        // Leaves popups and checkboxes, the rows with neither a range nor a colour, for the flag
        // check that follows.
        if (d.valid || d.type == kColour) continue;
        const std::optional<ParamDescriptor> found = map.Find(d.id);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->mReservedFlag != 0, d.valueFlag) << std::hex << d.id;
      }
      // Works both ways: Water Waves has to describe each of these identifiers and the EZ filters
      // none of them.
      for (uint32_t id : kLightingIDs) EXPECT_EQ(map.exists(id), m.id == kWater) << std::hex << id;

      // A second instance, built straight from the registry beside the one the host drives, to ask
      // the questions that need no host call.
      std::unique_ptr<FilterShell> f(AERegistry::BuildFilter(int32_t(m.id), false));
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->GetNumberOfParams(), m.params);
      EXPECT_STREQ(f->GetFilterName(), m.name);
      EXPECT_STREQ(f->GetFilterCategory(), "KRV Distort");
      EXPECT_EQ(f->GetMyOutFlags(), PF_OutFlags(0x4));
      EXPECT_FALSE(f->HasAudioReactor());
      // The cast is to a reference, so a filter without the chooser throws and fails the test
      // instead of being skipped.
      EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*f).GetPixelChooserOptions(), 64u);
      EXPECT_EQ(dynamic_cast<AEPixelChooserFilter&>(*f).GetPCSpecialControlNumber(), -1);
      for (size_t i = 0; i < m.stored.size(); ++i)
        EXPECT_EQ(f->MapControlIDForHostStorage(short(i + 1)), m.stored[i]) << "control " << i + 1;
      // With 94 parameters the controls run from 0 to 93, so control 94 belongs to nothing and
      // answers 0.
      EXPECT_EQ(f->MapControlID(short(m.params)), 0);
      // The identifiers declared to the host have to agree with the mapping above. The loop stops
      // one short of the list: for an EZ filter it compares controls 1 to 7 and leaves control 8,
      // the tracker's first, to the mapping check alone.
      for (size_t i = 1; i < m.stored.size(); ++i)
        EXPECT_EQ(uint32_t(hosted.effect.Params().Declared(int(i)).uu.id), uint32_t(m.stored[i - 1])) << i;
      // The extra instance goes before the host is shut down, so it doesn't outlive the set-up it
      // was built under.
      f.reset();
      hosted.Finish();
    }
  }
}

// ---- the key frame of a render ----

std::map<uint32_t, ParameterValue>& Read() {
  // The keys are the questions and the values the answers. The render hook is a plain function
  // pointer and can capture nothing, so the test and the hook share this map instead.
  static std::map<uint32_t, ParameterValue> read;
  return read;
}
// The render hook that was installed before. It has to be set before the replacement goes in,
// since the replacement calls it unconditionally.
PF_Err (*sRender)(FilterShell&) = nullptr;
PF_Err RenderThenReadKeyFrame(FilterShell& shell) {
  const PF_Err err = sRender(shell);
  // Without a key frame the answers keep the values the test put there, and its comparisons then
  // fail.
  if (KeyFrame* key = shell.GetKeyFrame())
    for (auto& [id, value] : Read()) value = key->GetParamValue(id);
  // The render's own result is passed on, so reading the key frame can't hide an error.
  return err;
}

TEST_F(WavesFilters, TheEZKeyFramesAnswerTheFixedModelAndNoLight) {
  // Starts from the hooks in place and changes the render entry alone, so the others are installed
  // again as they were.
  ShellHooks hooks = GetShellHooks();
  sRender = hooks.render;
  hooks.render = &RenderThenReadKeyFrame;
  InstallShellHooks(hooks);
  const struct {
    uint32_t id;
    float waves, amplitude, spread, wavelength, wavelengthSpread, speed, direction;
  } cases[] = {{kLazy, 5, 100, 66, 40, 50, 2, 0}, {kRipples, 3, 40, 30, 14, 55.9f, 15, 81}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    filtertest::HostedFilter hosted(c.id);
    hosted.BindSource(testhost::SolidLayer(8, 6, {1, 0.5f, 0.5f, 0.5f}));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    Read().clear();
    // Seeded with -1, which is none of the floats expected below, so a value that was never read
    // can't pass for an answer.
    for (uint32_t id : {kWaveCountID, kAmplitudeID, kDirectionSpreadID, kWavelengthID, kWavelengthSpreadID, kSpeedID,
                        kDirectionID, kReflectionsID, kSpotIntensityID, kAlphaFromWaveID, kLightOnlyID})
      Read()[id] = ParameterValue::FromFloat(-1);
    for (uint32_t id : kLightingIDs) Read()[id] = ParameterValue::FromFloat(-1);
    testhost::OwnedWorld out;
    ASSERT_EQ(hosted.Render(out), 0);
    out.Release();
    // Speed and direction are shown controls. Nothing moves them here, so they have to answer
    // their defaults along with the fixed model.
    const std::pair<uint32_t, float> floats[] = {
        {kWaveCountID, c.waves},     {kAmplitudeID, c.amplitude}, {kDirectionSpreadID, c.spread},
        {kWavelengthID, c.wavelength}, {kWavelengthSpreadID, c.wavelengthSpread},
        {kSpeedID, c.speed},         {kDirectionID, c.direction},  {kReflectionsID, 0}, {kSpotIntensityID, 0}};
    for (const auto& [id, value] : floats) EXPECT_EQ(Read()[id].Float(), value) << std::hex << id;
    for (uint32_t id : {kAlphaFromWaveID, kLightOnlyID}) EXPECT_EQ(Read()[id].Bits(), 0u) << std::hex << id;
    // Nobody describes these for an EZ filter, and the answer still has to be 0 in every bit.
    for (uint32_t id : kLightingIDs) EXPECT_EQ(Read()[id].Bits(), 0u) << "undescribed " << std::hex << id;
    hosted.Finish();
  }
}

// ---- supervision ----

void ChangePopup(filtertest::HostedFilter& hosted, uint32_t id, int item) {
  // The value is set before the filter is told of the change, so its handler finds the new item.
  hosted.SetPopup(id, item);
  EXPECT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(id)), 0);
}

TEST_F(WavesFilters, ManualFocusIsEnabledExactlyOnManualAndTheUtilitiesAreReleased) {
  filtertest::HostedFilter hosted(kWater);
  // Switched on before Setup, so that the suites acquired from the first call onwards are counted.
  hosted.host.SetRequireBalancedSuites(true);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  // After Effects reports a user's change only for parameters that carry this flag. Without it the
  // enabling below would not follow the popup.
  EXPECT_NE(hosted.Declared(kSpotFocusID).flags & PF_ParamFlag_SUPERVISE, 0);
  ASSERT_EQ(hosted.dispatcher.UpdateParamsUI(), 0);
  EXPECT_FALSE(hosted.Enabled(kManualFocusID)) << "\"Normal\" at first";
  // Item 5 comes back twice after other items, so the control's state has to follow each change
  // and can't rest on an earlier one.
  for (int item : {5, 0, 4, 5, 2, 1, 5}) {
    ChangePopup(hosted, kSpotFocusID, item);
    EXPECT_EQ(hosted.Enabled(kManualFocusID), item == kFocusManual) << item;
    // Enabling a control hands the host a whole parameter definition, so the name is checked after
    // each change to see that it survives.
    EXPECT_STREQ(hosted.Declared(kManualFocusID).name, "Manual Focus");
  }
  hosted.Finish();
}

TEST_F(WavesFilters, TheEZFiltersSuperviseNothingOfTheirOwn) {
  for (uint32_t id : {kLazy, kRipples}) {
    SCOPED_TRACE(id);
    filtertest::HostedFilter hosted(id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // Controls 2 to 7 are the filter's own, from the overlay checkbox to "Undistort". Control 8
    // begins the tracker's rows, which are not examined here.
    for (int i = 2; i < 8; ++i)
      EXPECT_EQ(hosted.effect.Params().Declared(i).flags & PF_ParamFlag_SUPERVISE, 0) << hosted.effect.Params().Declared(i).name;
    hosted.Finish();
  }
}

// ---- tracker and widgets ----

TEST_F(WavesFilters, TheTrackerDrivesTheChoosersPointOrTheSpotlightAndTheLazyItemsNothing) {
  const struct {
    uint32_t id;
    const char* items;
    // The parameter each item moves, with 0 for an item that moves none. EZ Lazy Waves lists two
    // items of its own, and both are expected to be 0.
    std::vector<uint32_t> driven;  // by item
  } cases[] = {
      {kWater, "None|PixelChooser|Spotlight", {0, pixelchooser::kPoint1ID, 0x8E0035}},
      {kLazy, "None|PixelChooser|EZLazyWaves From|EZLazyWaves To", {0, pixelchooser::kPoint1ID, 0, 0}},
      {kRipples, "None|PixelChooser", {0, pixelchooser::kPoint1ID}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    distorttest::ExpectTrackerDrives(c.id, c.items, c.driven);
  }
}

using distorttest::Widget;
using distorttest::Widgets;

TEST_F(WavesFilters, WidgetsCentreOnTheLayerOnlyWithShowOverlayControls) {
  // The centre of -1 names no point parameter, so the widget sits on the middle of the layer. The
  // final 0 is what the recorder writes for any rotation, which has no angle of its own.
  const Widget rotation{'r', int(kDirectionID), 0, -1, kOverlayColorRed, 0};
  const struct {
    uint32_t id;
    // In order of registration, since the lists are compared element by element. The rings' angles
    // differ by filter: 0, 30 and -30 in Water Waves, 15 in EZ Lazy Waves, 0 in EZ Ripples.
    std::vector<Widget> widgets;
  } cases[] = {
      {kWater,
       {rotation, {'o', int(kSpeedID), 0, -1, kOverlayColorBlue, 0}, {'o', int(kAmplitudeID), 0, -1, kOverlayColorGreen, 30},
        {'o', int(kWavelengthID), 0, -1, kOverlayColorYellow, -30}}},
      {kLazy, {rotation, {'o', int(kSpeedID), 0, -1, kOverlayColorBlue, 15}}},
      {kRipples, {rotation, {'o', int(kSpeedID), 0, -1, kOverlayColorBlue, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    filtertest::HostedFilter hosted(c.id);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    // Leaves "Show Overlay Controls" off, so a check that needs the widgets would have to come
    // before it.
    distorttest::ExpectWidgetsOnlyWithOverlayControls(hosted, c.widgets);
    hosted.Finish();
  }
}

}  // namespace
