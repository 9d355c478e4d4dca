// The chooser group through the test host: what each variant declares, and the rules that
// enable, disable and rename its controls when the user changes one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "chooser/ChooserHostFixture.h"
#include "shell/controls/AEControl.h"
#include "shell/presets/PresetHeaderControls.h"
#include "shell/presets/PresetIncrementButtons.h"
#include "testhost/Suites.h"

using namespace choosertest;
using namespace pixelchooser;

namespace {

// Runs the chooser group through a simulated host and reads the results back from the host's
// parameter records. A test fills Config() first, builds a HostedChooser for a host profile and
// runs Setup, which declares the parameters. It then stores the values a rule should read with
// SetPopup, makes the change under test with ChoosePopup or UserChangedParam, and compares enabled
// flags and names with tables indexed by the popup item. InCall gives access to the filter object
// where the records are not enough. Popup items are counted from zero here, so View Mode 1 is
// "On".
class ChooserHost : public ChooserHostTest {};

// A popup without items has a null list; the empty string keeps the std::string comparisons valid
// in that case too.
std::string Items(const PF_ParamDef& def) { return def.u.pd.namesptr != nullptr ? def.u.pd.namesptr : ""; }

// The table from PixelChooserParamInfo is the reference for ids and names; the item counts,
// precision, defaults and ranges are spelled out. A new HostedChooser is built for each variant,
// so no declaration carries over from the variant before.
TEST_F(ChooserHost, EachVariantDeclaresItsEntriesAndTheChooserPresetHeader) {
  for (PCVariant variant : {PCVariant::A, PCVariant::B, PCVariant::C, PCVariant::D}) {
    SCOPED_TRACE(int(variant));
    Config().variant = variant;
    HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    const std::span<const AEParamInfo> rows = PixelChooserParamInfo(variant);
    // Index 0 is the effect's input layer, which the host supplies. Table row i therefore sits at
    // parameter i + 1, and 30 rows give a count of 31.
    ASSERT_EQ(hosted.effect.Params().Count(), 1 + int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      const PF_ParamDef def = hosted.effect.Params().Declared(int(i) + 1);
      SCOPED_TRACE(rows[i].mName);
      EXPECT_EQ(uint32_t(def.uu.id), uint32_t(rows[i].mParamID));
      // Group ends have an empty name in the table and show none in the host, so for them just the
      // id is compared.
      if (def.param_type != PF_Param_GROUP_END) {
      EXPECT_STREQ(def.name, rows[i].mName);
    }
    }
    // C and D add an eleventh shape. The suffix test below covers both directions: the list of A
    // and B stops at "Distance to Line", so ends_with must be false there.
    const bool effectCenter = variant == PCVariant::C || variant == PCVariant::D;
    const PF_ParamDef shape = hosted.Declared(kShapeID);
    EXPECT_EQ(shape.param_type, PF_Param_POPUP);
    EXPECT_EQ(shape.u.pd.num_choices, effectCenter ? 11 : 10);
    EXPECT_EQ(Items(shape).ends_with("|Distance to Line|Distance to Effect Center"), effectCenter);
    const PF_ParamDef channel = hosted.Declared(kChannelID);
    EXPECT_EQ(channel.u.pd.num_choices, 16);
    // The blanks after "Green", "Alpha" and "Hue" belong to the item texts. Trimming them in the
    // table would break this match.
    EXPECT_NE(Items(channel).find("|Green |Blue|Alpha |Saturation|Hue |"), std::string::npos);
    EXPECT_EQ(hosted.Declared(kViewModeID).u.pd.num_choices, 5);
    // A and B differ in this row, and so do C and D: "Apply PixelChooser" is declared in B and D,
    // and looking it up in the other two would find no parameter.
    if (variant == PCVariant::B || variant == PCVariant::D) {
      EXPECT_EQ(Items(hosted.Declared(kApplyID)), "Post-Effect|Pre-Effect|Both");
    }
    // The table's flags word: only the head of the group starts collapsed.
    EXPECT_NE(hosted.Declared(kGroupStartID).flags & PF_ParamFlag_START_COLLAPSED, 0);
    EXPECT_EQ(hosted.Declared(kRegionGroupStartID).flags & PF_ParamFlag_START_COLLAPSED, 0);
    EXPECT_EQ(hosted.Declared(kMatteGroupStartID).flags & PF_ParamFlag_START_COLLAPSED, 0);
    // Display precision from the entries' count field, defaults and ranges from the descriptors.
    const PF_ParamDef from = hosted.Declared(kFromID);
    // Slider values are 16.16 fixed point, so a default of -50 is held as -50 * 65536 = -3276800.
    // "From" has count 1 in the table and shows one decimal; "Stretch" has count 2 and shows two.
    EXPECT_EQ(from.u.fd.precision, 1);
    EXPECT_EQ(from.u.fd.dephault, -50 << 16);
    EXPECT_EQ(from.u.fd.slider_min, -100 << 16);
    EXPECT_EQ(hosted.Declared(kStretchID).u.fd.precision, 2);
    EXPECT_EQ(hosted.Declared(kChokeMatteID).u.fd.slider_max, 20 << 16);
    EXPECT_EQ(hosted.Declared(kShowShapeWidgetID).u.bd.dephault, 1);
    // The filter supervises the popups the rules read.
    for (uint32_t id : {kShapeID, kChannelID, kMatteTypeID, kMaskID}) {
      EXPECT_NE(hosted.Declared(id).flags & PF_ParamFlag_SUPERVISE, 0) << std::hex << id;
    }
    // The declared record cannot tell which class handles the preset header, so the filter's
    // control object is examined by dynamic_cast.
    InCall(hosted, [](ChooserTableFilter& filter) {
      EXPECT_NE(dynamic_cast<AEPixelChooserPresetControl*>(filter.ControlOf(kPresetHeaderID)), nullptr);
    });
    Finish(hosted);
  }
}

// Connects the tracker's "Apply" popup with the chooser. Item 0, "None", gives parameter 0. Item
// 1, "PixelChooser", makes tracker 0 apply to "Point 1", which then also counts as animated.
TEST_F(ChooserHost, TrackersApplyPopupChoosesPointOne) {
  Config().variant = PCVariant::B;
  Config().withTrackerRows = true;
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  const PF_ParamDef apply = hosted.Declared(AEMotionTrackerFilter::kApplyID);
  EXPECT_EQ(apply.u.pd.num_choices, 2);
  EXPECT_EQ(Items(apply), "None|PixelChooser");
  InCall(hosted, [](ChooserTableFilter& filter) { EXPECT_EQ(filter.GetMTApplyParam(0), 0); });
  hosted.SetPopup(AEMotionTrackerFilter::kApplyID, 1);
  InCall(hosted, [](ChooserTableFilter& filter) {
    EXPECT_EQ(filter.GetMTApplyParam(0), int(kPoint1ID));
    // An index past the last tracker answers 0, the same as "None", even while the popup has a
    // target chosen.
    EXPECT_EQ(filter.GetMTApplyParam(1), 0);  // one tracker
    EXPECT_TRUE(filter.ParameterIsAnimated(int(kPoint1ID)));
  });
  Finish(hosted);
}

// Builds a row to append to the chooser's table. The entry keeps the name and text pointers and
// does not copy the characters, so both must outlive the table; the callers pass string literals.
// The number is the item count for a popup and the precision for a slider, which is why "Amount
// Row" passes 1.
AEParamInfo ExtraRow(uint32_t id, const char* name, const char* text = nullptr, int64_t number = 2) {
  AEParamInfo entry;
  entry.mParamID = id;
  entry.mFlags = 0x20;
  entry.mNumber = number;
  entry.mName = name;
  entry.mText = text;
  return entry;
}

// Two extra rows become step buttons that differ in their load type, previous or next. Both must
// name the chooser's preset header as their master, since that id ties a button to the preset list
// it steps through.
TEST_F(ChooserHost, PresetStepButtonsStepTheChooserHeader) {
  Config().extraRows = {ExtraRow(kStepPreviousID, "Previous", "<"), ExtraRow(kStepNextID, "Next", ">")};
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  InCall(hosted, [](ChooserTableFilter& filter) {
    const auto* previous = dynamic_cast<AEPixelChooserPresetIncrementButton*>(filter.ControlOf(kStepPreviousID));
    const auto* next = dynamic_cast<AEPixelChooserPresetIncrementButton*>(filter.ControlOf(kStepNextID));
    // ASSERT leaves the lambda, not the test. That is enough to keep the null pointer from being
    // used below, but the checks after InCall still run.
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(previous->GetLoadType(), krv::presets::kLoadPrevious);
    EXPECT_EQ(next->GetLoadType(), krv::presets::kLoadNext);
    EXPECT_EQ(previous->GetMasterPresetParamID(), int32_t(kPresetHeaderID));
    EXPECT_EQ(next->GetMasterPresetParamID(), int32_t(kPresetHeaderID));
  });
  EXPECT_STREQ(hosted.Declared(kStepNextID).name, "Next");
  Finish(hosted);
}

// For Final Cut the slider range also limits the value, so the declared ranges are wider. "From"
// starts at -300 where After Effects gets -100, and "Black" ends at 800 instead of 400. Intensity
// is -300 on either host and shows that a range already wide enough stays as it is.
TEST_F(ChooserHost, FinalCutKeepsValuesInTheWiderSliders) {
  HostedChooser hosted(testhost::HostProfile::Application(PF_APPL_ID_FINAL_CUT, 13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_EQ(hosted.Declared(kFromID).u.fd.slider_min, -300 << 16);
  EXPECT_EQ(hosted.Declared(kToID).u.fd.slider_max, 300 << 16);
  EXPECT_EQ(hosted.Declared(kBlackID).u.fd.slider_max, 800 << 16);
  EXPECT_EQ(hosted.Declared(kChokeMatteID).u.fd.slider_min, -100 << 16);
  EXPECT_EQ(hosted.Declared(kIntensityID).u.fd.slider_min, -300 << 16);
  Finish(hosted);
}

// ---- supervision ----

// Every control of the group: enabled, and its name.
struct ControlState {
  // Both fields take part in the defaulted comparison, so a state differs when a control is merely
  // renamed, even if its enabled flag is the same.
  bool enabled;
  std::string name;
  friend bool operator==(const ControlState&, const ControlState&) = default;
};
using GroupState = std::map<uint32_t, ControlState>;

// Reads the whole group, keyed by parameter id, from the host's records and not from the filter,
// so it shows what was really committed. Index 0, the input layer, is skipped because the chooser
// does not own it.
GroupState StateOf(const HostedChooser& hosted) {
  GroupState state;
  const testhost::ParamStore& params = hosted.effect.Params();
  for (int i = 1; i < params.Count(); ++i) {
    const PF_ParamDef def = params.Declared(i);
    state[uint32_t(def.uu.id)] = {(def.ui_flags & PF_PUI_DISABLED) == 0, def.name};
  }
  return state;
}

// Drops the names, for tests that expect a certain set of controls to stay on whatever they are
// called.
std::set<uint32_t> EnabledOf(const GroupState& state) {
  std::set<uint32_t> on;
  for (const auto& [id, control] : state) {
    if (control.enabled) on.insert(id);
  }
  return on;
}

// The region controls a shape row sets, and the names the rows give them (null: disabled).
constexpr uint32_t kRegionIds[] = {kPoint1ID, kPoint2ID,       kFromID,           kToID, kRegionBlendID,
                                   kStretchID, kReverseRangeID, kShowShapeWidgetID, kScaleID};
// One row of expectations, matched to kRegionIds by position. An id added or moved there needs the
// same change in the rows below, or names are compared with the wrong control.
struct RegionExpect {
  // Must stay as long as kRegionIds, because ExpectRegion runs over that list and indexes this
  // one. A row with too few names is filled with null and then expects the remaining controls to
  // be disabled.
  const char* names[9];
};
// Shared by shapes 1 to 4, the inside and outside forms of rectangle and oval. They are set by two
// corners, so "From" and "To" are off.
const RegionExpect kBox = {{"Top-Left", "Bot-Right", nullptr, nullptr, "Region Blend", "Stretch", "Reverse Range",
                            "Show Shape Widget", "Scale"}};
// Indexed by shape item. Item 0, "All", disables all nine controls; item 8, "Linear Gradient",
// turns "Point 1" into "Gradient Start", "To" into "Gradient Distance" and "Stretch" into
// "Direction", with "From" off. Item 10 exists in variants C and D. The blank after "From" and
// "To" is part of the name.
const RegionExpect kExpectedShapes[11] = {
    {{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    kBox,
    kBox,
    kBox,
    kBox,
    {{"Center", nullptr, "From ", "To ", "Region Blend", "Stretch", "Reverse Range", nullptr, "Scale"}},
    {{nullptr, nullptr, "From ", "To ", "Region Blend", nullptr, "Reverse Range", nullptr, nullptr}},
    {{"Center", nullptr, "From ", "To ", "Region Blend", nullptr, "Reverse Range", nullptr, nullptr}},
    {{"Gradient Start", nullptr, nullptr, "Gradient Distance", nullptr, "Direction", "Reverse Range", nullptr,
      nullptr}},
    {{"Line Start", nullptr, "From ", "To ", "Region Blend", "Direction", "Reverse Range", nullptr, "Scale"}},
    {{"Offset", nullptr, "From ", "To ", "Region Blend", "Stretch", "Reverse Range", nullptr, "Scale"}},
};
// Used in place of the shape row while a mask path is chosen. The same controls take other
// meanings: "Point 1" is "Path Offset", "Region Blend" is "Path Blend" and "Stretch" is "Rotate".
const RegionExpect kExpectedMask = {
    {"Path Offset", nullptr, nullptr, nullptr, "Path Blend", "Rotate", "Reverse Range", nullptr, "Scale"}};

// The name is compared for enabled controls alone. A disabled control may still carry the name an
// earlier shape gave it, and that is not an error.
void ExpectRegion(const HostedChooser& hosted, const RegionExpect& expected) {
  for (size_t i = 0; i < std::size(kRegionIds); ++i) {
    SCOPED_TRACE(testing::Message() << std::hex << kRegionIds[i]);
    EXPECT_EQ(hosted.Enabled(kRegionIds[i]), expected.names[i] != nullptr);
    if (expected.names[i] != nullptr) {
      EXPECT_EQ(hosted.Name(kRegionIds[i]), expected.names[i]);
    }
  }
}

// Variant C is needed for shape 10. The view must be on first, because with the chooser off the
// region controls are disabled whatever the shape.
TEST_F(ChooserHost, EachShapeEnablesAndNamesItsRegionControls) {
  Config().variant = PCVariant::C;
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewModeID, 1);  // "On"; the chooser starts "Off"
  // Through every shape and back, so each row also undoes the one before.
  for (int shape : {1, 0, 2, 5, 6, 7, 8, 9, 10, 3, 9, 4, 8, 0}) {
    SCOPED_TRACE(shape);
    // Going from 7 to 8, for example, must switch "From" and "Region Blend" off and rename "Point
    // 1"; going on to 9 must bring both back. A row that forgot to set a control would show here.
    hosted.ChoosePopup(kShapeID, shape);
    ExpectRegion(hosted, kExpectedShapes[shape]);
    // These three belong to the group but do not depend on the shape, not even on "All", which
    // turns off the other region controls.
    EXPECT_TRUE(hosted.Enabled(kShapeID));
    EXPECT_TRUE(hosted.Enabled(kRegionGroupStartID));
    EXPECT_TRUE(hosted.Enabled(kMaskID));
  }
  Finish(hosted);
}

// The shape value is used to pick a row, so a value past the last row must pick none. The call
// still reports success and the group keeps the state of the last valid shape.
TEST_F(ChooserHost, AShapeBeyondTheListLeavesTheRegionControlsAsTheyAre) {
  Config().variant = PCVariant::C;
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewModeID, 1);  // "On"; the chooser starts "Off"
  // Shape 9 leaves a mix of enabled, disabled and renamed controls, so a reset to defaults would
  // be noticed as well as a wrong row.
  hosted.ChoosePopup(kShapeID, 9);
  const GroupState before = StateOf(hosted);
  InCall(hosted, [](ChooserTableFilter& filter) {
    // A value the host would not offer, as a damaged project may carry.
    filter.GetParams()[filter.GetHostIndex(filter.GetControlNumber(kShapeID))]->u.pd.value = 13;
    // The three supervision steps are run by hand, in order, on the altered value: prepare, apply
    // the rules, commit. Without the commit the comparison below could pass just because a change
    // had not reached the host. In the record popup values count from one, so 13 stands for item
    // 12, while the last shape is item 10.
    filter.PrepareToUpdateContextualControls();
    EXPECT_EQ(filter.HandleUserChangedSupervisorParameter(false), 0);
    filter.CommitContextualContolChangesAE();
  });
  EXPECT_EQ(StateOf(hosted), before);
  Finish(hosted);
}

// All function pointers in these two suites are null: the host can report the suites as present,
// but none of their functions can be called. They live at namespace scope because the host is
// given their addresses.
const PF_PathQuerySuite1 kNoPathQueries{};
const PF_PathDataSuite1 kNoPathData{};

// A nonzero path id makes the mask rule win over the shape rule. "Shape" is disabled but keeps its
// value 5, so clearing the path brings back row 5 without a new choice.
TEST_F(ChooserHost, AChosenMaskPathOverridesTheShape) {
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  hosted.host.Suites().Offer(kPFPathQuerySuite, kPFPathQuerySuiteVersion1, &kNoPathQueries);
  hosted.host.Suites().Offer(kPFPathDataSuite, kPFPathDataSuiteVersion1, &kNoPathData);
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewModeID, 1);
  hosted.SetPopup(kShapeID, 5);
  // The full record is read, one field changed and the record written back, which keeps the other
  // fields of the parameter. Writing it does not announce the change, so UserChangedParam follows.
  PF_ParamDef mask = hosted.effect.Params().ValueAt(hosted.IndexOf(kMaskID), 0);
  mask.u.path_d.path_id = 3;
  hosted.effect.Params().SetRecord(hosted.IndexOf(kMaskID), mask);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kMaskID)), 0);
  EXPECT_FALSE(hosted.Enabled(kShapeID));
  EXPECT_TRUE(hosted.Enabled(kMaskID));
  ExpectRegion(hosted, kExpectedMask);
  // Without the path the shape's row comes back.
  mask.u.path_d.path_id = 0;
  hosted.effect.Params().SetRecord(hosted.IndexOf(kMaskID), mask);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kMaskID)), 0);
  EXPECT_TRUE(hosted.Enabled(kShapeID));
  ExpectRegion(hosted, kExpectedShapes[5]);
  Finish(hosted);
}

// The matte controls for each channel and type.
TEST_F(ChooserHost, ChannelAndTypeEnableAndNameTheMatteControls) {
  // Tries all 48 pairs of type and channel in one session, so each pair also has to undo the
  // settings of the previous one.
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewModeID, 1);  // "On"; the chooser starts "Off"
  const uint32_t kMatte[] = {kMatteLayerID, kMatteTypeID, kBlackID,     kWhiteID,       kMatteSoftnessID,
                             kColorID,      kBlurMatteID, kChokeMatteID, kInvertMatteID};
  for (int type : {0, 1, 2}) {
    // The type is stored before the channel changes, so the supervision started by ChoosePopup
    // reads both values.
    hosted.SetPopup(kMatteTypeID, type);
    for (int channel = 0; channel < 16; ++channel) {
      SCOPED_TRACE(testing::Message() << "channel " << channel << " type " << type);
      hosted.ChoosePopup(kChannelID, channel);
      EXPECT_TRUE(hosted.Enabled(kChannelID));
      EXPECT_TRUE(hosted.Enabled(kMatteGroupStartID));
      // Channel 0 is "None": with no matte to shape, all nine controls are off and their names do
      // not matter. "Channel" itself and the group head stay on, or the user could not leave this
      // state.
      if (channel == 0) {
        for (uint32_t id : kMatte) EXPECT_FALSE(hosted.Enabled(id)) << std::hex << id;
        continue;
      }
      // Items 9 to 15 are the difference channels, from "RGB Diff" to "Hue Diff". They compare
      // with a reference colour; items 1 to 8, up to "Lightness", do not use one.
      EXPECT_EQ(hosted.Enabled(kColorID), channel >= 9);
      // The table calls these two "PC Layer" and "Type", so the names expected here prove that the
      // rules renamed them.
      EXPECT_EQ(hosted.Name(kMatteLayerID), "Matte Layer");
      EXPECT_EQ(hosted.Name(kMatteTypeID), "Matte Type");
      for (uint32_t id : {kMatteLayerID, kMatteTypeID, kInvertMatteID, kBlurMatteID, kChokeMatteID}) {
        EXPECT_TRUE(hosted.Enabled(id)) << std::hex << id;
      }
      // Indexed by type: Levels, Threshold, Range. Threshold needs a single value, so its white
      // entry is null and the control must be disabled. Softness works the other way and is off
      // for Levels alone.
      const char* kBlack[] = {"Black Level", "Threshold", "From"};
      const char* kWhite[] = {"White Level", nullptr, "To"};
      EXPECT_EQ(hosted.Name(kBlackID), kBlack[type]);
      EXPECT_EQ(hosted.Enabled(kWhiteID), kWhite[type] != nullptr);
      if (kWhite[type] != nullptr) {
      EXPECT_EQ(hosted.Name(kWhiteID), kWhite[type]);
    }
      EXPECT_EQ(hosted.Enabled(kMatteSoftnessID), type != 0);
    }
  }
  Finish(hosted);
}

// With the option set, the rules leave "Blur Matte" and "Choke Matte" untouched instead of
// switching them off. Both directions are tried: disabled controls stay disabled when channel 15
// would enable them, and enabled ones stay enabled when channel 0 would disable them. "Color"
// follows the channel throughout and shows that supervision did run. A changed option takes effect
// at the next choice, without a new Setup.
TEST_F(ChooserHost, WithoutMatteBlurAndChokeTheirStateIsKept) {
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewModeID, 1);  // "On"; the chooser starts "Off"
  hosted.ChoosePopup(kChannelID, 0);
  EXPECT_FALSE(hosted.Enabled(kBlurMatteID));
  Config().options = kOptionNoMatteBlurChoke;
  hosted.ChoosePopup(kChannelID, 15);
  EXPECT_TRUE(hosted.Enabled(kColorID));
  EXPECT_FALSE(hosted.Enabled(kBlurMatteID));
  EXPECT_FALSE(hosted.Enabled(kChokeMatteID));
  Config().options = 0;
  hosted.ChoosePopup(kChannelID, 7);
  EXPECT_FALSE(hosted.Enabled(kColorID));  // "Hue " is no colour difference
  EXPECT_TRUE(hosted.Enabled(kBlurMatteID));
  Config().options = kOptionNoMatteBlurChoke;
  hosted.ChoosePopup(kChannelID, 0);
  EXPECT_FALSE(hosted.Enabled(kColorID));
  EXPECT_TRUE(hosted.Enabled(kBlurMatteID));
  EXPECT_TRUE(hosted.Enabled(kChokeMatteID));
  Finish(hosted);
}

// Compares three situations with one snapshot taken while the chooser is on: off, off but forced,
// and on again. The last two must restore the snapshot exactly, names included.
TEST_F(ChooserHost, ChooserOffDisablesTheGroupUnlessForced) {
  struct Case {
    testhost::HostProfile profile;
    std::set<uint32_t> keptOn;  // besides "PixelChooser" itself
  };
  const Case cases[] = {
      {testhost::HostProfile::AfterEffects(13, 2), {}},
      // Premiere Pro keeps "Point 1"; it offers no masks, so "Mask" is not declared there.
      {testhost::HostProfile::Premiere(13, 2), {kPoint1ID}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.Describe());
    // Config() outlives a pass of this loop, so it is reset before the next host is built;
    // otherwise settings of the first case would reach the second.
    Config() = ChooserConfig{};
    Config().variant = PCVariant::D;
    HostedChooser hosted(c.profile);
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.SetPopup(kViewModeID, 1);
    hosted.ChoosePopup(kChannelID, 3);
    const GroupState on = StateOf(hosted);
    // Switching off disables the group heads and the preset header too. "PixelChooser" has to stay
    // enabled, since it is the control that turns the group on again.
    hosted.ChoosePopup(kViewModeID, 0);
    std::set<uint32_t> expected = c.keptOn;
    expected.insert(kViewModeID);
    EXPECT_EQ(EnabledOf(StateOf(hosted)), expected);
    // Forced, the group is supervised as if the chooser were on.
    Config().force = true;
    hosted.ChoosePopup(kViewModeID, 0);
    EXPECT_EQ(StateOf(hosted), on);
    Config().force = false;
    hosted.ChoosePopup(kViewModeID, 1);
    EXPECT_EQ(StateOf(hosted), on);
    Finish(hosted);
  }
}

// Shape 0 would disable "Point 1" on After Effects. The order starts and ends with 0, so the
// exception is checked on the first supervision and again after a shape that uses the point.
TEST_F(ChooserHost, PremiereNeverDisablesPointOne) {
  Config().variant = PCVariant::C;
  HostedChooser hosted(testhost::HostProfile::Premiere(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewModeID, 1);  // "On"; the chooser starts "Off"
  for (int shape : {0, 6, 2, 0}) {
    hosted.ChoosePopup(kShapeID, shape);
    EXPECT_TRUE(hosted.Enabled(kPoint1ID)) << shape;
    // Restricts shape 0 alone: "Point 2" must be off there, so the exception for "Point 1" does
    // not spread to it. For the other shapes the line holds in any case.
    EXPECT_FALSE(hosted.Enabled(kPoint2ID) && shape == 0);
  }
  Finish(hosted);
}

// The curve has two switches in a row. The chooser decides whether "PC Curve On" is enabled, and
// that checkbox decides about shape and amount. The table names such as "On Row" differ from the
// final ones, so a missing rename is noticed.
TEST_F(ChooserHost, TheCurveFollowsTheChooserAndItsOnCheckbox) {
  Config().hasCurve = true;
  Config().extraRows = {ExtraRow(kCurveGroupStartID, "Curve"), ExtraRow(kCurveOnID, "On Row", ""),
                        ExtraRow(kCurveShapeID, "Shape Row"), ExtraRow(kCurveAmountID, "Amount Row", nullptr, 1),
                        ExtraRow(kCurveGroupEndID, "")};
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  EXPECT_NE(hosted.Declared(kCurveShapeID).flags & PF_ParamFlag_SUPERVISE, 0);
  hosted.SetPopup(kViewModeID, 1);
  hosted.ChoosePopup(kShapeID, 1);
  EXPECT_TRUE(hosted.Enabled(kCurveOnID));
  EXPECT_EQ(hosted.Name(kCurveOnID), "PC Curve On");
  EXPECT_FALSE(hosted.Enabled(kCurveShapeID));
  EXPECT_FALSE(hosted.Enabled(kCurveAmountID));
  hosted.effect.Params().SetCheckbox(hosted.IndexOf(kCurveOnID), true);
  ASSERT_EQ(hosted.dispatcher.UserChangedParam(hosted.IndexOf(kCurveOnID)), 0);
  EXPECT_TRUE(hosted.Enabled(kCurveShapeID));
  EXPECT_EQ(hosted.Name(kCurveShapeID), "Curve Shape");
  EXPECT_EQ(hosted.Name(kCurveAmountID), "Curve Amount");
  // The checkbox is still ticked at this point, so the view popup must override it for all three
  // controls.
  hosted.ChoosePopup(kViewModeID, 0);
  for (uint32_t id : {kCurveOnID, kCurveShapeID, kCurveAmountID}) EXPECT_FALSE(hosted.Enabled(id)) << std::hex << id;
  // The host owns the curve's default handle.
  if (PF_ArbitraryH curve = hosted.Declared(kCurveShapeID).u.arb_d.dephault) hosted.host.Handles().Dispose(curve);
  Finish(hosted);
}

// A filter may leave out the view popup. There is then nothing to switch the chooser off with, so
// the rules run as if it were on, and shape 9 gives its usual row.
TEST_F(ChooserHost, AFilterWithoutTheViewPopupSupervisesAsActive) {
  Config().omit = {kViewModeID};
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.ChoosePopup(kShapeID, 9);
  ExpectRegion(hosted, kExpectedShapes[9]);
  EXPECT_EQ(hosted.Name(kPresetHeaderID), "PixelChooser");
  EXPECT_TRUE(hosted.Enabled(kIntensityID));
  EXPECT_TRUE(hosted.Enabled(kChannelID));
  Finish(hosted);
}

TEST_F(ChooserHost, ApplyPixelChooserFollowsTheChooser) {
  Config().variant = PCVariant::B;
  Config().unusedNaming = true;
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.ChoosePopup(kViewModeID, 0);
  EXPECT_FALSE(hosted.Enabled(kApplyID));
  InCall(hosted, [](ChooserTableFilter& filter) {
    EXPECT_FALSE(filter.IsPixelChooserEnabled());
    EXPECT_TRUE(filter.PixelChooserIsDisabled());
  });
  // Item 2, "View Chosen Pixels", is not plain "On" but counts as enabled: of the items tried
  // here, 0 alone means off. The two queries must give opposite answers in either state.
  hosted.ChoosePopup(kViewModeID, 2);
  EXPECT_TRUE(hosted.Enabled(kApplyID));
  InCall(hosted, [](ChooserTableFilter& filter) {
    EXPECT_TRUE(filter.IsPixelChooserEnabled());
    EXPECT_FALSE(filter.PixelChooserIsDisabled());
  });
  EXPECT_EQ(hosted.Name(kApplyID), "Apply PixelChooser");
  Finish(hosted);
}

// Changes reach the host through this suite. With it withdrawn, supervision has to succeed and do
// nothing; shape 8 and view 0 both differ from the snapshot, so a change made by another route
// would show.
TEST_F(ChooserHost, NothingChangesWithoutTheParamUtilsSuite) {
  HostedChooser hosted(testhost::HostProfile::AfterEffects(13, 2));
  ASSERT_EQ(hosted.dispatcher.Setup(), 0);
  hosted.SetPopup(kViewModeID, 1);  // "On"; the chooser starts "Off"
  hosted.ChoosePopup(kShapeID, 5);
  const GroupState before = StateOf(hosted);
  hosted.host.Suites().WithdrawAll(kPFParamUtilsSuite);
  hosted.ChoosePopup(kShapeID, 8);
  hosted.ChoosePopup(kViewModeID, 0);
  EXPECT_EQ(StateOf(hosted), before);
  InCall(hosted, [](ChooserTableFilter& filter) { EXPECT_EQ(filter.HandleUserChangedSupervisorParameter(true), 0); });
  Finish(hosted);
}

// Every supervision run of the process snapshots into one state record.
std::set<const PF_State*>& SnapshotTargets() {
  // A function-local static, because the suite entry is a plain function pointer and has no
  // argument through which a test object could be passed. The addresses are compared and not
  // followed.
  static std::set<const PF_State*> targets;
  return targets;
}
// Notes the target and then calls the real suite function, so supervision continues with a valid
// snapshot.
PF_Err RecordingGetCurrentState(PF_ProgPtr ref, PF_State* state) {
  SnapshotTargets().insert(state);
  return testhost::ParamUtilsSuite()->PF_GetCurrentState(ref, state);
}

TEST_F(ChooserHost, EverySupervisionSnapshotsIntoOneProcessWideState) {
  // A copy of the suite with one entry replaced. It is declared before the two hosts, which hold
  // its address, and so is destroyed after them.
  PF_ParamUtilsSuite1 recording = *testhost::ParamUtilsSuite();
  recording.PF_GetCurrentState = &RecordingGetCurrentState;
  SnapshotTargets().clear();
  HostedChooser first(testhost::HostProfile::AfterEffects(13, 2));
  HostedChooser second(testhost::HostProfile::AfterEffects(13, 2));
  for (HostedChooser* hosted : {&first, &second}) {
    hosted->host.Suites().Offer(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion, &recording);
    ASSERT_EQ(hosted->dispatcher.Setup(), 0);
    hosted->SetPopup(kViewModeID, 1);
    hosted->ChoosePopup(kShapeID, 7);
  }
  // Equal addresses collapse in the set, so 1 means that both effects used the same record; 0
  // would mean that no snapshot was taken. A snapshot from one effect is therefore overwritten by
  // the next supervision, whichever effect runs it.
  EXPECT_EQ(SnapshotTargets().size(), 1u);
  Finish(first);
  Finish(second);
}

}  // namespace
