// Color Balance RGB's arithmetic in this build: offsets in percent of full scale, rounded
// half up and limited in the integer builds, unlimited in float.
#include <gtest/gtest.h>

#include "filters/color/colorbalancergb/ColorBalanceRGBRenderer.h"

using namespace ColorBalanceRGBFilterNS;

namespace {

using Channel = BuildTraits::Channel;

// v through the pass with "Red", "Green" and "Blue" set in percent.
Pix Offset(float red, float green, float blue, Channel v) {
  ColorBalanceRGBParams params(nullptr, nullptr);
  params.mRed = red * 0.01f;
  params.mGreen = green * 0.01f;
  params.mBlue = blue * 0.01f;
  const Pix in{{Channel(kBuildWhiteLevel), v, v, v}};
  Pix out{};
  const ColorBalanceRGBPass pass(params);
  pass(in, out);
  return out;
}

TEST(ColorBalanceRGBPass, ZeroIsTheIdentity) {
  const long steps = BuildTraits::kIsInteger ? kBuildWhiteLevel : 64;
  for (long i = 0; i <= steps; ++i) {
    const Channel v = BuildTraits::kIsInteger ? Channel(i) : Channel(float(i) / float(steps));
    const Pix out = Offset(0, 0, 0, v);
    ASSERT_EQ(out.red, v);
    ASSERT_EQ(out.green, v);
    ASSERT_EQ(out.blue, v);
  }
}

TEST(ColorBalanceRGBPass, KnownValues) {
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(Offset(100, 0, 0, 0.5f).red, 1.5f);
  EXPECT_FLOAT_EQ(Offset(0, 0, -100, 0.25f).blue, -0.75f);
  EXPECT_FLOAT_EQ(Offset(0, 0, -100, 0.25f).red, 0.25f);
#elif defined(KRV_BUILD_8BIT)
  for (int v = 0; v <= 255; ++v) {
    EXPECT_EQ(Offset(100, 0, 0, Channel(v)).red, 255);
    EXPECT_EQ(Offset(0, 0, -100, Channel(v)).blue, 0);
  }
  EXPECT_EQ(Offset(0, 0.2f, 0, 100).green, 101);  // 1.01 rounds to 1
  EXPECT_EQ(Offset(0, -0.2f, 0, 100).green, 99);  // -0.01 rounds down to -1
  EXPECT_EQ(Offset(0, -0.2f, 0, 0).green, 0);
#else
  EXPECT_EQ(Offset(50, 0, 0, 0).red, 16384);
  EXPECT_EQ(Offset(50, 0, 0, 20000).red, 32768);
  EXPECT_EQ(Offset(50, 0, 0, 20000).green, 20000);
#endif
}

}  // namespace
