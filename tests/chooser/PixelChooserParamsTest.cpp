// The chooser group's descriptors and table entries row by row, the old numbering, the region
// conversion of presets and the tracker "Apply" popup.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "chooser/ChooserHostFixture.h"
#include "params/ParamDescription.h"
#include "platform/presets/LegacyBinaryPreset.h"
#include "platform/presets/XmlPreset.h"
#include "shell/params/ShellParamState.h"
#include "shell/params/ShellParamTypes.h"
#include "shell/presets/ShellPresetHooks.h"
#include "shell/sequence/SequenceDataAccess.h"

using namespace choosertest;
using namespace pixelchooser;

namespace {

// Checks the chooser's static tables against literal copies, and the small lookups built on them,
// mostly by asking a ChooserTableFilter directly and without running a host. The settings in
// Config() are taken when a filter is constructed, so the order matters: change Config() first,
// then build the filter, and filters built earlier keep their old answers. The sequence data
// switch is different, because it is read at the time of the question and affects existing
// filters. Table rows and descriptors are two separate lists joined by parameter id, and the
// preset tests send values through both file formats and back.
class ChooserParams : public ChooserHostTest {};

// ---- table entries ----

struct ExpectedRow {
  // Literal numbers, so a renumbered constant fails here instead of changing both sides of the
  // comparison.
  uint32_t id;
  const char* name;
  // The number of items for a popup and the decimals for a slider: "From" has 1, "Channel" has 16.
  int64_t number;  // -1: the variant's shape count
  int64_t flags;
  // Popup items separated by bars. Null and the empty string are different values here: checkboxes
  // have an empty text, most other rows none.
  const char* text;
};

// Adjacent literals are joined, so the bar at the end of the first line separates "Distance to
// Edge" from "Clock Wipe". Nine bars make ten items.
constexpr const char* kShapes10 =
    "All|Inside Rectangle|Outside Rectangle|Inside Oval|Outside Oval|Distance to Point|Distance to Edge|"
    "Clock Wipe|Linear Gradient|Distance to Line";

// Listed in table order, which is the order of declaration and not of the ids:
// "Stretch/Direction", 0x61000C, comes before "Region Blend", 0x61000B. A point has one row here
// although it takes two ids among the descriptors, so 0x610006 and 0x610008 are absent.
const ExpectedRow kExpectedRows[] = {
    {0x610021, "PixelChooser", 5, 0x20, "Off|On|View Chosen Pixels|Mask Unchosen Pixels|View Matte Source"},
    {0x610022, "Apply PixelChooser", 3, 0x20, "Post-Effect|Pre-Effect|Both"},
    {0x610001, "Pixel Chooser", 2, 0x20, nullptr},
    {0x610002, "PixelChooser", 0, 0x1389, nullptr},
    {0x61001D, "PC Intensity", 1, 0x20, nullptr},
    {0x610003, "Region", 2, 0, nullptr},
    {0x610023, "Mask", 2, 0x20, nullptr},
    {0x610004, "Shape", -1, 0x20, nullptr},
    {0x610005, "Point 1", 2, 0x820, nullptr},
    {0x610007, "Point 2", 2, 0x820, nullptr},
    {0x610009, "From", 1, 0x820, nullptr},
    {0x61000A, "To", 1, 0x820, nullptr},
    {0x61001F, "Scale", 1, 0x820, nullptr},
    {0x61000C, "Stretch/Direction", 2, 0x820, nullptr},
    {0x61000B, "Region Blend", 1, 0x820, nullptr},
    {0x61000D, "Reverse Range", 2, 0x20, ""},
    {0x61002F, "Show Shape Widget", 2, 0x20, ""},
    {0x61000E, "", 2, 0x20, nullptr},
    {0x61000F, "Matte", 2, 0, nullptr},
    {0x610010, "Channel", 16, 0x20,
     "None|Luma|Red|Green |Blue|Alpha |Saturation|Hue |Lightness|RGB Diff|Legacy HSL Diff|Legacy Chroma Diff|"
     "Legacy Hue Diff|HSL Diff|Chroma Diff|Hue Diff"},
    {0x610011, "PC Layer", 2, 0x20, nullptr},
    {0x610012, "Type", 3, 0x20, "Levels|Threshold|Range"},
    {0x610013, "Black/Threshold/From", 1, 0x20, nullptr},
    {0x610014, "White/To", 1, 0x20, nullptr},
    {0x610015, "Matte Softness", 1, 0x20, nullptr},
    {0x610016, "Color", 2, 0x20, nullptr},
    {0x610017, "Blur Matte", 1, 0x20, nullptr},
    {0x610018, "Choke Matte", 1, 0x20, nullptr},
    {0x610019, "Invert Matte", 2, 0x20, ""},
    {0x61001A, "", 2, 0x20, nullptr},
    {0x61001C, "", 2, 0x20, nullptr},
};

// Gives null a text of its own, so a row with no text does not compare equal to one with an empty
// text, and a mismatch can be printed.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }

// One expected list serves all four variants. They differ in two ways: B and D contain the apply
// row, C and D have the eleventh shape.
TEST_F(ChooserParams, EachVariantListsTheGroupRowByRow) {
  struct Variant {
    PCVariant variant;
    bool apply;
    bool effectCenter;
  };
  for (const Variant& v : {Variant{PCVariant::A, false, false}, Variant{PCVariant::B, true, false},
                           Variant{PCVariant::C, false, true}, Variant{PCVariant::D, true, true}}) {
    SCOPED_TRACE(int(v.variant));
    const std::span<const AEParamInfo> rows = PixelChooserParamInfo(v.variant);
    ASSERT_EQ(rows.size(), v.apply ? 31u : 30u);
    // Counts the rows of the variant separately from the expected list. In A and C the apply row
    // is skipped without advancing it, so the third expected row is compared with rows[1].
    size_t r = 0;
    for (const ExpectedRow& expected : kExpectedRows) {
      if (expected.id == 0x610022 && !v.apply) continue;
      SCOPED_TRACE(expected.name);
      const AEParamInfo& row = rows[r++];
      EXPECT_EQ(uint32_t(row.mParamID), expected.id);
      EXPECT_STREQ(row.mName, expected.name);
      EXPECT_EQ(row.mFlags, expected.flags);
      // The shape row is the one whose count and text depend on the variant; the -1 in the
      // expected list marks it and is not compared.
      if (expected.id == 0x610004) {
        EXPECT_EQ(row.mNumber, v.effectCenter ? 11 : 10);
        EXPECT_EQ(Text(row.mText), v.effectCenter ? std::string(kShapes10) + "|Distance to Effect Center" : kShapes10);
      } else {
        EXPECT_EQ(row.mNumber, expected.number);
        EXPECT_EQ(Text(row.mText), Text(expected.text));
      }
      // No row carries a default of its own; the defaults are in the descriptors checked further
      // down.
      EXPECT_EQ(row.mHasDefault, 0);
    }
  }
}

// ---- descriptors ----

struct ExpectedDescriptor {
  // One descriptor as it should be declared. Unlike the table rows it has two slider ranges, and
  // ExpectDescriptor picks one according to the host kind.
  uint32_t id;
  uint8_t type;
  uint32_t dephault;  // bits: float bits for sliders and points, word otherwise
  float min, max, sliderMin, sliderMax;
  float limitedSliderMin, limitedSliderMax;  // where the host keeps values in the slider range
};

constexpr uint32_t F(float value) { return std::bit_cast<uint32_t>(value); }
// For parameters without a range, such as popups and checkboxes. All range fields are zero and are
// still compared, so a stray range on such a row fails.
constexpr ExpectedDescriptor Word(uint32_t id, uint8_t type, uint32_t dephault = 0) {
  return {id, type, dephault, 0, 0, 0, 0, 0, 0};
}
// For sliders whose range depends on the host: the first pair of slider limits is the usual one,
// the second applies where values are kept inside the slider.
constexpr ExpectedDescriptor Slider(uint32_t id, float dephault, float min, float max, float sMin, float sMax,
                                    float lMin, float lMax, uint8_t type = 0) {
  return {id, type, F(dephault), min, max, sMin, sMax, lMin, lMax};
}
// Passes the same slider limits twice, which states that the host kind makes no difference to this
// row.
constexpr ExpectedDescriptor Fixed(uint32_t id, float dephault, float min, float max, float sMin, float sMax,
                                   uint8_t type = 0) {
  return Slider(id, dephault, min, max, sMin, sMax, sMin, sMax, type);
}

// Forty rows. Five are built with Slider and change with the host: From, To, Black, White and
// Choke. Each point fills two rows with its two coordinates. The last seven ids have descriptors
// but no row in the group's table, so the two lists cannot be checked by length against each
// other.
const ExpectedDescriptor kExpectedDescriptors[] = {
    Word(0x610021, 18),
    Word(0x610022, 18),
    Word(0x610001, 23),
    Word(0x610002, 26),
    Fixed(0x61001D, 100, -10000, 10000, -300, 300),
    Word(0x610003, 23),
    Word(0x610023, 22),
    Word(0x610004, 18),
    Fixed(0x610005, 0.5f, -100, 100, 0, 1, 2),
    Fixed(0x610006, 0.5f, -100, 100, 0, 1, 3),
    Fixed(0x610007, 0.95f, -100, 100, 0, 1, 2),
    Fixed(0x610008, 0.95f, -100, 100, 0, 1, 3),
    Slider(0x610009, -50, -10000, 10000, -100, 100, -300, 300),
    Slider(0x61000A, 30, -10000, 10000, -100, 100, -300, 300),
    Fixed(0x61001F, 100, 0, 30000, 0, 1000),
    Fixed(0x61000C, 0, -1000, 1000, -200, 200),
    Fixed(0x61000B, 10, 0, 1000, 0, 200),
    Word(0x61000D, 17, 0),
    Word(0x61002F, 17, 1),
    Word(0x61000E, 24),
    Word(0x61000F, 23),
    Word(0x610010, 18),
    Word(0x610011, 19, 0xFFFFFFFF),
    Word(0x610012, 18),
    Slider(0x610013, 0, -2000, 2000, -100, 400, -300, 800),
    Slider(0x610014, 255, -2000, 2000, -100, 400, -300, 800),
    Fixed(0x610015, 20, 0, 2000, 0, 255),
    Word(0x610016, 12, ParameterValue::FromColour(255, 0, 0, 0).Bits()),
    Fixed(0x610017, 0, 0, 1000, 0, 50),
    Slider(0x610018, 0, -200, 200, -20, 20, -100, 100),
    Word(0x610019, 17, 0),
    Word(0x61001A, 24),
    Word(0x61001C, 24),
    Word(0x610029, 31, 0),
    Word(0x61002A, 28),
    Word(0x61002B, 28),
    Word(0x61002C, 17, 0),
    Fixed(0x61002D, 100, -10000, 10000, -300, 300),
    Word(0x61002E, 22),
    Word(0x5E001A, 18),
};
// Declared by a call of its own, because a filter may have the chooser without the curve. None of
// the five depends on the host kind.
const ExpectedDescriptor kExpectedCurve[] = {
    Word(0x610025, 44), Word(0x610024, 46, 0), Word(0x610026, 41),
    Fixed(0x610027, 100, -10000, 10000, 0, 100, 47), Word(0x610028, 45),
};

// Looks up one id and compares all fields, the floats exactly. The ASSERT ends this function alone
// when the id is missing, so the caller goes on with the next row.
void ExpectDescriptor(const ParamDescription& map, const ExpectedDescriptor& e, bool limited) {
  SCOPED_TRACE(testing::Message() << std::hex << e.id);
  const std::optional<ParamDescriptor> d = map.Find(e.id);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->mParameterType, e.type);
  EXPECT_EQ(d->mDefaultValue.Bits(), e.dephault);
  EXPECT_EQ(d->mMinFloat, e.min);
  EXPECT_EQ(d->mMaxFloat, e.max);
  EXPECT_EQ(d->mMinSliderFloat, limited ? e.limitedSliderMin : e.sliderMin);
  EXPECT_EQ(d->mMaxSliderFloat, limited ? e.limitedSliderMax : e.sliderMax);
}

// The static_asserts tie the expected lists to the declared counts: a descriptor added without a
// row here stops the build. With equal lengths, the size check at run time also shows that no id
// is declared twice, since a repeated id would leave the map smaller than 45.
TEST_F(ChooserParams, DescriptorsRowByRowWithAndWithoutSliderLimitedValues) {
  static_assert(std::size(kExpectedDescriptors) == kPixelChooserDescriptorCount);
  static_assert(std::size(kExpectedCurve) == kPixelChooserCurveDescriptorCount);
  for (bool limited : {false, true}) {
    SCOPED_TRACE(limited);
    ParamDescription map(false);
    DeclarePixelChooserDescriptors(map, limited);
    DeclarePixelChooserCurveDescriptors(map);
    EXPECT_EQ(map.size(), kPixelChooserDescriptorCount + kPixelChooserCurveDescriptorCount);
    for (const ExpectedDescriptor& e : kExpectedDescriptors) ExpectDescriptor(map, e, limited);
    for (const ExpectedDescriptor& e : kExpectedCurve) ExpectDescriptor(map, e, limited);
  }
}

// The three parts add up: 40 for the chooser, 5 for the curve and 104 for the tracker, so 149 with
// everything. The tracker needs the current numbering and a host with sequence data, and the
// chooser must be there as well.
TEST_F(ChooserParams, InitParameterMapSuppliesTheGroupTheCurveAndTheTracker) {
  struct Case {
    bool hasPixelChooser, newScheme, sequenceData, hasCurve;
    size_t expected;
  };
  const Case cases[] = {
      {false, true, true, true, 0},                 // neither chooser nor tracker
      {true, false, true, false, 40},               // old numbering: no tracker
      {true, true, false, false, 40},               // a host without sequence data: no tracker
      {true, false, true, true, 45},                // with the curve
      {true, true, true, false, 40 + 104},          // with the tracker
      {true, true, true, true, 45 + 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hasPixelChooser << c.newScheme << c.sequenceData << c.hasCurve);
    Config().hasPixelChooser = c.hasPixelChooser;
    Config().newScheme = c.newScheme;
    Config().hasCurve = c.hasCurve;
    SetSequenceDataEnabledForHost(c.sequenceData);
    ChooserTableFilter filter;
    // The answer does not depend on the chooser. In the first case it is true while the map stays
    // empty, so it cannot be used to tell whether tracker descriptors were declared.
    EXPECT_EQ(filter.HasMotionTracker(), c.newScheme && c.sequenceData);
    ParamDescription map(false);
    filter.InitParameterMap(map, 0x540);
    EXPECT_EQ(map.size(), c.expected);
    EXPECT_EQ(map.exists(0x610004), c.hasPixelChooser);
    // The options are remembered when the chooser is present. Without it the value passed in is
    // dropped and the answer is 0.
    EXPECT_EQ(filter.GetPixelChooserOptions(), c.hasPixelChooser ? 0x540u : 0u);
  }
}

// A filter that already declared "Scale" keeps its own range and default, here 0 to 500 with 42.
// This depends on the order: the filter's descriptor must be in the map before InitParameterMap
// runs.
TEST_F(ChooserParams, AFiltersOwnScaleDescriptorIsKept) {
  ChooserTableFilter filter;
  ParamDescription map(false);
  const ParamDescriptor own(0, 500, 0, 500, 42, kParamTypeSlider, 0);
  map.Declare(kScaleID, own);
  filter.InitParameterMap(map, 0);
  EXPECT_EQ(map.Find(kScaleID), own);
  // The total is the same as without the filter's own entry: "Scale" is counted once, neither
  // added again nor missing.
  EXPECT_EQ(map.size(), kPixelChooserDescriptorCount + 104);
  for (const ExpectedDescriptor& e : kExpectedDescriptors) {
    if (e.id != kScaleID) ExpectDescriptor(map, e, false);
  }
}

// ---- region conversion through the preset readers and writers ----

krv::presets::PresetRecordSet RegionPreset(int choice) {
  krv::presets::PresetRecordSet preset;
  preset.SetFilterName("KRV Chooser Table Test");
  preset.SetPopupValue(kShapeID, "Shape", choice, krv::presets::kTypePopup);
  // A second popup whose value, 12, the region conversion would alter. It must come back as 12,
  // which shows that the conversion is chosen by parameter id.
  preset.SetPopupValue(kChannelID, "Channel", 12, krv::presets::kTypePopup);
  return preset;
}

// What a region choice reads back as from a static (.kvs) and a legacy (.kvp) preset.
std::pair<int, int> RoundTrip(const ShellPresetHooks& hooks, int choice) {
  using namespace krv::presets;
  // The same record set is written in both formats and each is read into an empty set, so saving
  // and loading are both converted and the result is their combination.
  const PresetRecordSet preset = RegionPreset(choice);
  std::string document;
  WriteXmlPreset(preset, hooks, {}, document);
  PresetRecordSet xml, binary;
  EXPECT_EQ(ReadXmlPreset(std::span(reinterpret_cast<const uint8_t*>(document.data()), document.size()), hooks, xml),
            kPresetNoError);
  EXPECT_EQ(ReadLegacyBinary(WriteLegacyBinary(preset, hooks, {}), hooks, binary), kPresetNoError);
  // Only the region popup is converted.
  EXPECT_EQ(xml.GetParamValue(kChannelID)->value.first, 12);
  EXPECT_EQ(binary.GetParamValue(kChannelID)->value.first, 12);
  // XML first, legacy binary second; the callers expect the two to agree.
  return {xml.GetParamValue(kShapeID)->value.first, binary.GetParamValue(kShapeID)->value.first};
}

TEST_F(ChooserParams, PresetsStoreAndLoadRegionChoicesThroughTheConversion) {
  // Built while the option is still off. The assignment that follows reaches the second filter
  // alone, so both behaviours can be tried side by side.
  ChooserTableFilter plain;
  Config().options = kOptionEffectCenter;
  ChooserTableFilter centred;
  const ShellPresetHooks plainHooks(plain), centredHooks(centred);
  struct Case {
    int choice;
    int plain;  // read back without option 0x100
    int centred;
  };
  // 11 is stored as 0, or as 10 with the effect centre; stored values beyond 10 load as 1.
  for (const Case& c : {Case{0, 0, 0}, Case{5, 5, 5}, Case{10, 10, 10}, Case{11, 0, 10}, Case{12, 0, 0}}) {
    SCOPED_TRACE(c.choice);
    // Choice 11 is stored as 0 by the plain filter and so reads back as "All"; with the effect
    // centre it is stored as 10 and reads back as 10. Choice 12 is past the end for both and
    // becomes 0. Choices 0, 5 and 10 pass unchanged either way.
    EXPECT_EQ(RoundTrip(plainHooks, c.choice), std::make_pair(c.plain, c.plain));
    EXPECT_EQ(RoundTrip(centredHooks, c.choice), std::make_pair(c.centred, c.centred));
  }
  for (int stored : {11, 12, 1000, -1, -3, INT32_MIN}) {
    SCOPED_TRACE(stored);
    // Loading has a different fallback from saving. A stored value outside 0 to 10 becomes 1, the
    // first rectangle, while a choice outside the range is saved as 0. INT32_MIN guards against a
    // check that negates the value.
    EXPECT_EQ(plain.PCRTypeToUserChoice(stored), 1);
  }
  EXPECT_TRUE(plain.IsPixelChooserRegionID(0x610004));
  // 955 is the id of the same popup in the old numbering, so presets with old ids are converted
  // too.
  EXPECT_TRUE(plain.IsPixelChooserRegionID(955));
  EXPECT_FALSE(plain.IsPixelChooserRegionID(0x610021));
  // This is -1 passed as an unsigned number; it must count as too large and not as a valid index.
  EXPECT_EQ(plain.UserChoiceToPCRType(0xFFFFFFFFu), 0);
}

// A damaged preset's negative region value would otherwise pick a negative item.
TEST_F(ChooserParams, ANegativeStoredRegionLoadsAsTheFirstRectangle) {
  using namespace krv::presets;
  ChooserTableFilter filter;
  const ShellPresetHooks hooks(filter);
  PresetRecordSet preset;
  preset.SetFilterName("KRV Chooser Table Test");
  preset.SetPopupValue(kShapeID, "Shape", 7, kTypePopup);
  std::string document;
  // Writing converts the choice, so a negative number could not be produced this way. A valid 7 is
  // written and then replaced in the text.
  WriteXmlPreset(preset, hooks, {}, document);
  const size_t at = document.find("<val>7</val>");
  // replace throws when given npos, so the position is checked first. The 12 is the length of the
  // text found: five characters for the opening tag, one digit and six for the closing tag. The
  // set has one parameter, so the first match is the region.
  ASSERT_NE(at, std::string::npos);
  document.replace(at, 12, "<val>-3</val>");
  PresetRecordSet loaded;
  ASSERT_EQ(ReadXmlPreset(std::span(reinterpret_cast<const uint8_t*>(document.data()), document.size()), hooks,
                          loaded),
            kPresetNoError);
  EXPECT_EQ(loaded.GetParamValue(kShapeID)->value.first, 1);
}

TEST_F(ChooserParams, TrackerApplyPopupListsNoneAndPixelChooser) {
  ChooserTableFilter filter;
  // Starts with old content to show that the text is replaced and not appended to; the result is
  // the number of items.
  std::string text = "stale";
  EXPECT_EQ(filter.BuildDynamicPopupString(text, 0x40082F), 2);
  EXPECT_EQ(text, "None|PixelChooser");
}

// ---- the control-number cache ----

TEST_F(ChooserParams, OldNumberingResolvesEveryRoleIncludingTheOldOnlyOnes) {
  // Old numbering is chosen first, then one control is listed per role in role order. Control
  // numbers count from one, so role 0 must resolve to 1.
  Config().newScheme = false;
  for (const PCRoleIds& ids : kRoleIds) Config().ownIdentifiers.push_back(ids.old);
  ChooserTableFilter filter;  // the constructor fills the cache
  for (int role = 0; role < kRoleCount; ++role) {
    SCOPED_TRACE(kRoleIds[role].old);
    EXPECT_EQ(filter.Role(PCRole(role)), role + 1);
  }
  EXPECT_EQ(filter.Role(kRolePoint1), filter.GetControlNumber(956));
  // The filter lists old ids, so the current id of "Point 1" has no control and the lookup answers
  // -1.
  EXPECT_EQ(filter.GetControlNumber(0x610005), -1);
}

TEST_F(ChooserParams, CurrentNumberingLeavesTheOldOnlyRolesWithoutControl) {
  // Even a filter that also lists the old-only identifiers.
  for (const PCRoleIds& ids : kRoleIds) Config().ownIdentifiers.push_back(ids.current != 0 ? ids.current : ids.old);
  // A role that exists only in the old numbering has 0 as its current id. Its old id is listed
  // here and does have a control, yet the role must stay at -1: the numbering decides which id is
  // looked up, not what the table happens to contain.
  ChooserTableFilter filter;
  for (int role = 0; role < kRoleCount; ++role) {
    SCOPED_TRACE(role);
    EXPECT_EQ(filter.Role(PCRole(role)), kRoleIds[role].current != 0 ? role + 1 : -1);
  }
}

// The roles are resolved once, and a missing control is remembered as -1 just like a found one. A
// control that appears later is therefore not seen through Role, with the view popup as the one
// exception.
TEST_F(ChooserParams, TheCacheIsFilledOnceAndOnlyPixelChooserIsReRead) {
  // A table without "PixelChooser" and "Apply PixelChooser" at first.
  Config().ownIdentifiers = {0x610001, 0x610004};
  ChooserTableFilter filter;
  // The constructor has filled the cache already, so this call must leave it unchanged.
  filter.InitOldEnums();
  EXPECT_EQ(filter.Role(kRoleShape), 2);
  EXPECT_EQ(filter.Role(kRoleViewMode), -1);
  // Controls added afterwards: the cache stays as it was...
  Config().ownIdentifiers = {0x610001, 0x610004, 0x610021, 0x610022};
  ChooserTableFilter grown;  // (a filter object of the grown table resolves them)
  EXPECT_EQ(grown.Role(kRoleApply), 4);
  // Adds the two controls to the identifier map of the existing filter, with the numbers 3 and 4
  // they have in the grown table. A lookup by id could now find them, so the -1 below comes from
  // the cache.
  filter.ParamState().mIdentifierMap.emplace(0x610021, 3);
  filter.ParamState().mIdentifierMap.emplace(0x610022, 4);
  filter.InitOldEnums();
  EXPECT_EQ(filter.Role(kRoleViewMode), -1);
  EXPECT_EQ(filter.Role(kRoleApply), -1);
  // ...except "PixelChooser", which the disabled query reads again.
  filter.PixelChooserIsDisabled();
  // The query was called for this effect, not for its answer: it looks up the view popup again and
  // stores the new number. Apply keeps its -1, so the query refreshes one role and not the whole
  // cache.
  EXPECT_EQ(filter.Role(kRoleViewMode), 3);
  EXPECT_EQ(filter.Role(kRoleApply), -1);
}

// ---- the tracker link ----

TEST_F(ChooserParams, TheNumberingDecidesTheTrackerOnAnyHost) {
  // Every host keeps sequence data, so only the numbering tells filters apart.
  EXPECT_TRUE(SequenceDataEnabledForHost());
  // Built before the numbering changes, so it keeps the current one while the next filter gets the
  // old. Both then live under the same host setting.
  ChooserTableFilter current;
  Config().newScheme = false;
  ChooserTableFilter old;
  EXPECT_TRUE(current.HasMotionTracker());
  EXPECT_TRUE(current.NeedsAVXOverlay());
  EXPECT_FALSE(old.HasMotionTracker());
  EXPECT_FALSE(old.NeedsAVXOverlay());
  EXPECT_EQ(old.GetMTApplyParam(0), 0);
  // Unlike the numbering, this setting is not kept by the filter: an object that reported a
  // tracker a moment ago stops doing so at once.
  SetSequenceDataEnabledForHost(false);
  EXPECT_FALSE(current.HasMotionTracker());
}

// Four trackers have the indices 0 to 3, so 4 is the first one outside. The largest unsigned value
// shows that the limit is not defeated by a conversion to -1.
TEST_F(ChooserParams, ATrackerIndexBeyondTheTrackersAppliesNothing) {
  Config().trackers = 4;
  ChooserTableFilter filter;
  EXPECT_EQ(filter.GetMTApplyParam(4), 0);
  EXPECT_EQ(filter.GetMTApplyParam(0xFFFFFFFFu), 0);
}

// Fixed answers that other code relies on. The stand-alone answer depends on the options, so a
// second filter is built after they are cleared.
TEST_F(ChooserParams, SmallAnswersOfTheBase) {
  Config().options = kOptionStandAlone;
  ChooserTableFilter filter;
  EXPECT_TRUE(filter.IsStandAlonePC());
  EXPECT_TRUE(filter.NeedsPixelChooserPresetPopup());
  EXPECT_EQ(filter.GetPCSpecialControlNumber(), -1);
  // Shape and "PixelChooser" are the controls that count here, and the old numbering is accepted
  // beside the current one whichever the filter uses.
  for (int id : {0x610004, 955, 0x610021, 986}) EXPECT_TRUE(filter.IsCustomSplineMasterControlParam(id)) << id;
  for (int id : {0x610010, 0x610005, 950}) EXPECT_FALSE(filter.IsCustomSplineMasterControlParam(id)) << id;
  int param = 7, value = 9;
  // Both arguments are references and are left as they were, so a caller must set them beforehand
  // and cannot take them as results.
  filter.GetSplineParamAndValue(param, value);
  EXPECT_EQ(param, 7);
  EXPECT_EQ(value, 9);
  Config().options = 0;
  ChooserTableFilter plain;
  EXPECT_FALSE(plain.IsStandAlonePC());
}

}  // namespace
