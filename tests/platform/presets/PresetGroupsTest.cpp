/*
 * Checks the fixed tables that sort command codes into load kinds and parameter identifiers into
 * subsets. The functions are called with plain numbers and need no setup or order.
 */
#include <gtest/gtest.h>

#include "platform/presets/PresetGroups.h"

namespace {

using namespace krv::presets;

TEST(PresetGroups, LoadKindsOfCommandCodes) {
  // Neighbouring codes can differ: 48 gives 0 and 49 gives 1, while 2 gives 1 between 1 and 3,
  // which both give 15. The negative code also gives 15.
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {47, 0},   {48, 0},   {2, 1},    {49, 1},  {50, 1},
                                               {34, 2},  {52, 2},   {92, 11},  {96, 11},  {123, 12}, {126, 12},
                                               {130, 13}, {133, 13}, {1, 15},  {3, 15},   {131, 15}, {-1, 15}};
  for (auto [code, kind] : cases) EXPECT_EQ(FindControlPresetType(code), kind) << code;
}

TEST(PresetGroups, MembershipTests) {
  EXPECT_TRUE(IsMotionTrackerParamDefault(0x400005));
  EXPECT_FALSE(IsMotionTrackerParamDefault(0x410000));
  EXPECT_TRUE(ParamIsInGradientSubset(0x630000));
  EXPECT_FALSE(ParamIsInGradientSubset(0x630008));
  EXPECT_FALSE(ParamIsInGradientSubset(0x640001));
  // The sign counts: the negated form of a member is not a member.
  EXPECT_FALSE(ParamIsInGradientSubset(-0x630000));
  EXPECT_TRUE(ParamIsInPixelChooserSubset(false, 0x61002F));
  EXPECT_FALSE(ParamIsInPixelChooserSubset(false, 0x610021));
  EXPECT_FALSE(ParamIsInPixelChooserSubset(false, 955));
  // The flag widens the subset: 955 belongs only when it is true, while 986 stays out even then.
  EXPECT_TRUE(ParamIsInPixelChooserSubset(true, 955));
  EXPECT_FALSE(ParamIsInPixelChooserSubset(true, 986));
  EXPECT_TRUE(ParamIsInLiftGammaGainSubset(0x99001D));
  EXPECT_FALSE(ParamIsInLiftGammaGainSubset(0x990012));
  EXPECT_TRUE(ParamIsInBeatReactorSubset(3239));
  EXPECT_FALSE(ParamIsInBeatReactorSubset(3171));
  EXPECT_FALSE(ParamIsInBeatReactorSubset(3022));
  EXPECT_TRUE(ParamIsInLensFlare3DRayTypeSubset(0x9E0169));
  EXPECT_FALSE(ParamIsInLensFlare3DRayTypeSubset(0x9E0098));
  EXPECT_TRUE(SkipAddingParamToPresetDefault(0x9B0008));
  EXPECT_FALSE(SkipAddingParamToPresetDefault(0x9B0009));
  EXPECT_TRUE(SkipAddingParamToPresetDefault(951));
}

}  // namespace
