/*
 * Pins the conversions that turn light, composite and layer-menu mode numbers into PixelApplyMode
 * values by feeding in chosen numbers and comparing the results. Each numbering has its own rule
 * for a number outside its table: the light and layer conversions fall back to kApplyNormal, while
 * the composite one hands 27 back unchanged.
 */
#include <gtest/gtest.h>

#include "pixelops/blend/ModeConversions.h"

namespace {

TEST(ModeConversionsTest, LightModesKeepTheirNumbersUpTo22) {
  EXPECT_EQ(ConvertLightApplyMode(LightApplyMode(0)), kApplyNormal);
  EXPECT_EQ(ConvertLightApplyMode(LightApplyMode(20)), kApplyLuminosity);
  EXPECT_EQ(ConvertLightApplyMode(LightApplyMode(21)), kApplyAlphaSubtract);
  EXPECT_EQ(ConvertLightApplyMode(LightApplyMode(22)), kApplyAlphaAdd);
  EXPECT_EQ(ConvertLightApplyMode(LightApplyMode(23)), kApplyNormal);
  EXPECT_EQ(ConvertLightApplyMode(LightApplyMode(-3)), kApplyNormal);
}

TEST(ModeConversionsTest, CompositeBoostItemsMoveUp) {
  // Up to 20 the number passes through as it is; from 21 the composite numbering has boost items.
  for (int m = 0; m <= 20; ++m) EXPECT_EQ(ConvertCompositeApplyMode(CompositeApplyMode(m)), m);
  EXPECT_EQ(ConvertCompositeApplyMode(CompositeApplyMode(21)), kApplyBoostExpo1);
  EXPECT_EQ(ConvertCompositeApplyMode(CompositeApplyMode(25)), kApplyBoostBias);
  EXPECT_EQ(ConvertCompositeApplyMode(CompositeApplyMode(26)), kApplyFiftyFiftyMix);
  EXPECT_EQ(ConvertCompositeApplyMode(CompositeApplyMode(27)), 27);
}

TEST(ModeConversionsTest, LayerMenuTable) {
  // Items 35 and -1 lie just outside the tested range of 0 to 34.
  const struct {
    int item;
    PixelApplyMode mode;
  } cases[] = {{0, kApplyNormal},       {1, kApplyAdd},        {2, kApplySubtractTop},
               {3, kApplySubtractBottom}, {6, kApplyAnd},      {11, kApplyLighter},
               {12, kApplyDarker},      {17, kApplyDissolve},  {22, kApplyLuminosity},
               {27, kApplyBoostExpo1},  {32, kApplyFiftyFiftyMix}, {33, kApplySoftDissolve},
               {34, kApplyDancingSoftDissolve}, {35, kApplyNormal}, {-1, kApplyNormal}};
  for (const auto& c : cases) EXPECT_EQ(ConvertKrvIceModeToPixelApplyMode(KrvIceApplyMode(c.item)), c.mode) << c.item;
}

}  // namespace
