// The group's descriptions: kinds, ranges and defaults of every identifier, the host-dependent
// parts decided by the first description of a map, and what a second description adds.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "params/ParamDescription.h"
#include "reactor/ReactorParamIds.h"
#include "reactor/SupportsAudioReactor.h"
#include "shell/common/HostIdentification.h"

namespace {

using namespace GEN2;

// The identified host is remembered between calls, so it is forgotten before the new one is read.
// Only the application and its version are filled in; the rest of PF_InData stays zero.
void PretendHost(uint32_t application, int16_t major, int16_t minor) {
  ResetHostIdentification();
  PF_InData in{};
  in.appl_id = application;
  in.version.major = major;
  in.version.minor = minor;
  GetHostType(&in);
}

class ReactorDescriptions : public ::testing::Test {
 protected:
  // This is the host unless a test pretends another one. That has to happen before the map is
  // described, because the host is consulted during the description.
  void SetUp() override { PretendHost(PF_APPL_ID_AFTER_EFFECTS, 13, 2); }
  void TearDown() override { ResetHostIdentification(); }
  // A described map of a filter with no descriptions of its own.
  static void Describe(ParamDescription& map, bool limited = false) {
    // Set before the call, since the output sliders take their span from it while they are being
    // described. A change afterwards does not move sliders that already exist.
    map.mValuesLimitedToSliderRange = limited ? 1 : 0;
    SupportsAudioReactor::Internal_InitAudioReactorParams(map);
  }
};

// One expected float parameter. The comparison is exact, so an entry must be the very float that
// the description stores, not a value close to it.
struct Range {
  uint32_t id;
  uint8_t type;
  float min, max, sliderMin, sliderMax, dephault;
};

// Sliders and coordinates, as the group's tables give them (slot A where per slot).
const Range kRanges[] = {
    {0x9B0008, 52, 0, 30000, 0, 30000, 0.1f},
    {3011, 0, -10000, 10000, -1, 1, 0},
    {3036, 0, -20000, 20000, -200, 200, 0},
    {3041, 0, -20000, 20000, -200, 200, 100},
    {3081, 0, -20000, 20000, 0, 200, 100},
    {3096, 0, 0, 10, 0, 3, 0.5f},
    {3184, 0, 0, 20000, 0, 500, 100},
    {3181, 0, 0, 20000, 0, 500, 100},
    {3180, 0, 0, 20000, 0, 500, 100},
    {3182, 0, 0, 20000, 0, 500, 100},
    {3183, 0, 0, 20000, 0, 500, 100},
    {3186, 0, -196, -10, -120, -10, -50},
    {3187, 0, 0, 20000, 0, 20000, 20},
    {3188, 0, 0, 20000, 0, 20000, 2000},
    {3185, 0, 0, 100, 0, 100, 5},
    {3192, 0, 0, 100, 0, 100, 50},
    {3003, 0, 2, 2000, 30, 240, 60},
    {3051, 0, -20000, 20000, -20000, 20000, 0},
    {3056, 0, 0.01f, 400, 1, 30, 10},
    {3076, 0, 0, 100, 0, 100, 50},
    {3106, 0, 0, 300, 0, 2, 0.5f},
    {3223, 0, 0, 100, 0, 100, 50},
    {3175, 2, -100, 100, -1.5f, 2, 0.005f},
    {3174, 3, -100, 100, -1.5f, 2, 0.005f},
    {3178, 2, -100, 100, -1.5f, 2, 0.99f},
    {3177, 3, -100, 100, -1.5f, 2, 0.99f},
};

// One expected parameter whose default is compared as raw bits, so a single integer column serves
// every kind listed, whatever the value means to that kind.
struct Word {
  uint32_t id;
  uint8_t type;
  uint32_t dephault;
};

// Popups (0-based items), checkboxes, groups, layers, buttons and curves.
const Word kWords[] = {
    {3236, 17, 0}, {3001, 23, 0}, {3002, 24, 0}, {3004, 23, 0}, {3005, 24, 0}, {3190, 23, 0}, {3191, 24, 0},
    {0x9A0173, 57, 0}, {3233, 18, 0}, {3171, 59, 0}, {3234, 60, 0}, {3235, 62, 0}, {3016, 18, 0}, {3172, 18, 0},
    {3021, 18, 0}, {3111, 23, 0}, {3116, 24, 0}, {3086, 18, 1}, {3031, 18, 0}, {3091, 18, 0}, {3126, 18, 0},
    {3189, 18, 0}, {3006, 17, 1}, {3007, 17, 0}, {3026, 18, 1}, {3027, 18, 0}, {3046, 17, 0}, {3061, 17, 0},
    {3066, 18, 0}, {3071, 18, 0}, {3101, 18, 0}, {3121, 17, 0}, {3161, 23, 0}, {3166, 24, 0}, {3179, 18, 0},
    {3197, 17, 0}, {3213, 17, 0}, {3228, 41, 1}, {3237, 31, 0}, {3090, 18, 1}, {3095, 18, 0},
};

// Both tables hold only for the fixture's host and for a map without limited values. For example,
// 3233 defaults to 0 here but to 1 under Premiere Pro, and the sliders of 3036 end at 200 here but
// at 1000 in a limited map.
TEST_F(ReactorDescriptions, KindsRangesAndDefaultsAreTheGroupTables) {
  ParamDescription map(false);
  Describe(map);
  for (const Range& r : kRanges) {
    SCOPED_TRACE(r.id);
    const std::optional<ParamDescriptor> d = map.Find(r.id);
    // Ends the test at a missing identifier, because the lines below dereference the result.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mParameterType, r.type);
    EXPECT_EQ(d->mMinFloat, r.min);
    EXPECT_EQ(d->mMaxFloat, r.max);
    EXPECT_EQ(d->mMinSliderFloat, r.sliderMin);
    EXPECT_EQ(d->mMaxSliderFloat, r.sliderMax);
    EXPECT_EQ(d->mDefaultValue.Float(), r.dephault);
  }
  for (const Word& w : kWords) {
    SCOPED_TRACE(w.id);
    const std::optional<ParamDescriptor> d = map.Find(w.id);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mParameterType, w.type);
    EXPECT_EQ(d->mDefaultValue.Bits(), w.dephault);
  }
  // The hidden trigger is not shown in the effect controls.
  EXPECT_EQ(map.Find(0x9B0008)->mParamUIFlags, 8u);
  // Points name their coordinates: default = horizontal, master = vertical.
  for (auto [point, x, y] : {std::tuple{3173u, 3175u, 3174u}, {3176u, 3178u, 3177u}, {3141u, 3131u, 3136u},
                             {3158u, 3148u, 3153u}}) {
    SCOPED_TRACE(point);
    EXPECT_EQ(map.Find(point)->mParameterType, 20);
    // The default of a point holds an identifier, not a position. For 3173 the bits read 3175, and
    // the starting position 0.005 is found in the description of 3175 itself.
    EXPECT_EQ(map.Find(point)->mDefaultValue.Bits(), x);
    EXPECT_EQ(map.Find(point)->mMasterParamNo, y);
  }
  // Colours packed as alpha, red, green, blue.
  EXPECT_EQ(map.Find(3198)->mDefaultValue, ParameterValue::FromColour(255, 255, 0, 0));
  EXPECT_EQ(map.Find(3203)->mDefaultValue, ParameterValue::FromColour(255, 128, 0, 128));
  EXPECT_EQ(map.Find(3208)->mDefaultValue, ParameterValue::FromColour(255, 0, 0, 255));
  EXPECT_EQ(map.Find(3218)->mDefaultValue, ParameterValue::FromColour(255, 0, 0, 0));
  EXPECT_EQ(map.Find(3202)->mParameterType, 12);
  // Five slots are described; a sixth is not.
  for (uint32_t id : {3025u, 3045u, 3095u, 3130u, 3160u, 3232u, 3222u}) EXPECT_TRUE(map.exists(id)) << id;
  for (uint32_t id : {3010u, 3135u, 3140u}) EXPECT_TRUE(map.exists(id)) << id;
  EXPECT_FALSE(map.exists(3238));
}

// Each slot's box is half the frame wide and covers the lower half, from 0.5 to 1.0. It moves
// right by 0.11 per slot: slot 0 spans 0 to 0.5 and slot 4 spans 0.44 to 0.94, so the last one
// still ends inside the frame.
TEST_F(ReactorDescriptions, SamplerCornersStepByElevenHundredthsPerSlot) {
  ParamDescription map(false);
  Describe(map);
  for (uint32_t s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    const float step = 0.11f * float(s);
    EXPECT_FLOAT_EQ(map.Find(3131 + s)->mDefaultValue.Float(), step);
    EXPECT_FLOAT_EQ(map.Find(3136 + s)->mDefaultValue.Float(), 0.5f);
    EXPECT_FLOAT_EQ(map.Find(3146 + s)->mDefaultValue.Float(), 0.5f + step);
    EXPECT_FLOAT_EQ(map.Find(3151 + s)->mDefaultValue.Float(), 1.0f);
  }
  // Slot index 2 in plain numbers: 2 * 0.11 = 0.22 on the left and 0.5 + 0.22 = 0.72 on the right.
  // These do not depend on the step computed in the loop.
  EXPECT_FLOAT_EQ(map.Find(3133)->mDefaultValue.Float(), 0.22f);
  EXPECT_FLOAT_EQ(map.Find(3148)->mDefaultValue.Float(), 0.72f);
}

TEST_F(ReactorDescriptions, OutputSlidersSpanAThousandWhereValuesAreLimitedToTheSlider) {
  for (bool limited : {false, true}) {
    // Each pass needs a new map, because a map that is already described keeps its slider spans.
    // Only the slider ends differ between the passes; the hard limits stay at 20000 either way.
    ParamDescription map(false);
    Describe(map, limited);
    const float span = limited ? 1000.0f : 200.0f;
    for (uint32_t id : {3036u, 3041u, 3038u, 3045u}) {
      SCOPED_TRACE(id);
      EXPECT_EQ(map.Find(id)->mMinSliderFloat, -span);
      EXPECT_EQ(map.Find(id)->mMaxSliderFloat, span);
      EXPECT_EQ(map.Find(id)->mMinFloat, -20000.0f);
      EXPECT_EQ(map.Find(id)->mMaxFloat, 20000.0f);
    }
  }
}

TEST_F(ReactorDescriptions, TheHostDecidesTheSourceDefaultAndTheFlags) {
  struct Case {
    const char* name;
    uint32_t application;
    int16_t major, minor;
    uint32_t sourceDefault;
    uint32_t hostFlags;
  };
  // Within major version 12 the minor number decides: 12.10 gets the flags and 12.5 does not, so
  // the minor must be compared as a number and not as a decimal fraction, where .10 would be less
  // than .5. Outside After Effects a high version changes nothing: 13.2 under Premiere Pro gives
  // the same result as the unknown host.
  const Case cases[] = {
      {"After Effects 13.2", PF_APPL_ID_AFTER_EFFECTS, 13, 2, 0, 8},
      {"After Effects 6", PF_APPL_ID_AFTER_EFFECTS, 12, 10, 0, 8},
      {"After Effects 4", PF_APPL_ID_AFTER_EFFECTS, 12, 5, 1, 0},
      {"Premiere Pro", PF_APPL_ID_PREMIERE, 13, 2, 1, 0},
      {"unknown host", 0x58585858, 13, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PretendHost(c.application, c.major, c.minor);
    // A fresh map for each host, since the source default stays as the first description set it.
    ParamDescription map(false);
    Describe(map);
    EXPECT_EQ(map.Find(3233)->mDefaultValue.Bits(), c.sourceDefault);
    // The need for host audio belongs to the parameter and is the same under every host in the
    // table, while the flags on the next line follow the host. 3234 shows that the two are
    // independent: it takes the flags without needing host audio.
    for (uint32_t id : {3171u, 3233u}) EXPECT_EQ(map.Find(id)->mRequiresHostAudio, 1) << id;
    for (uint32_t id : {3233u, 3234u, 3235u}) EXPECT_EQ(map.Find(id)->mParamHostFlags, c.hostFlags) << id;
    EXPECT_EQ(map.Find(3234)->mRequiresHostAudio, 0);
  }
}

// The three picture numbers of a button are consecutive and the buttons follow each other without
// gaps. Button 3195 (i = 2) has 6138 as its default value, then 6139 and 6140; the four buttons
// together use 6132 to 6143.
TEST_F(ReactorDescriptions, PictureButtonsNameTheirThreePictures) {
  ParamDescription map(false);
  Describe(map);
  for (uint32_t i = 0; i < 4; ++i) {
    const ParamDescriptor d = *map.Find(3193 + i);
    EXPECT_EQ(d.mParameterType, 54);
    EXPECT_EQ(d.mDefaultValue.Int(), int32_t(6132 + 3 * i));
    EXPECT_EQ(d.mDownResourceID, int32_t(6133 + 3 * i));
    EXPECT_EQ(d.mDisabledResourceID, int32_t(6134 + 3 * i));
  }
}

TEST_F(ReactorDescriptions, ADescribedMapOnlyGainsTheLastCheckboxAndTheHostFlags) {
  // Described outside After Effects 5: the external file by default, no host flags.
  PretendHost(PF_APPL_ID_PREMIERE, 13, 2);
  ParamDescription map(false);
  Describe(map);
  const std::vector<uint32_t> before = map.Identifiers();
  // Described again under After Effects 13.2 with limited values: only the flags change.
  PretendHost(PF_APPL_ID_AFTER_EFFECTS, 13, 2);
  // Both the host and the limit differ from the first call, so a full second description would
  // show up as a default of 0 and a slider end of 1000. The checks below expect the old 1 and 200.
  Describe(map, true);
  EXPECT_EQ(map.Identifiers(), before);
  EXPECT_EQ(map.Find(3233)->mDefaultValue.Bits(), 1u);
  EXPECT_EQ(map.Find(3036)->mMaxSliderFloat, 200.0f);
  for (uint32_t id : {3233u, 3234u, 3235u}) EXPECT_EQ(map.Find(id)->mParamHostFlags, 8u) << id;

  // A map marked by 3171 alone gains 3237 and the flagged three, nothing else.
  ParamDescription marked(false);
  // The presence of 3171 is what makes a map count as described. Declaring it by hand therefore
  // skips the bulk of the group and leaves only the additions made on every call.
  marked.Declare(3171, ParamDescriptor(0, 59, false));
  Describe(marked);
  // The whole list is compared, so a single extra identifier from the group would fail here.
  EXPECT_EQ(marked.Identifiers(), (std::vector<uint32_t>{3171, 3233, 3234, 3235, 3237}));
  EXPECT_EQ(marked.Find(3237)->mParameterType, 31);
  EXPECT_EQ(marked.Find(3233)->mParamHostFlags, 8u);
}

}  // namespace
