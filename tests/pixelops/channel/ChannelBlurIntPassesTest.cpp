// The integer channel blurs' pass choice for each element limit, the fixed-point pass
// against the float pass, and radii below 0.05 that only transpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "ChannelTestSupport.h"
#include "pixelops/channel/ChannelBlur.h"

namespace {

using namespace ChannelTest;

// Maximum × r² stays below 2^31 for r < 180 with the limits 255, 32768 and 1024, so the
// switch is at 180 for each.
TEST(ChannelBlurIntPasses, FloatPassFromRadius180ForEveryLimit) {
  ChannelBuffer<uint8_t> bytes(4, 4);
  ChannelBuffer<uint16_t> words(4, 4);
  ChannelBuffer<int32_t> matte(4, 4);
  matte.SetLimits(1024, 0);
  ChannelTriangleBlur<uint8_t> b(nullptr, bytes, bytes, nullptr);
  ChannelTriangleBlur<uint16_t> w(nullptr, words, words, nullptr);
  ChannelTriangleBlur<int32_t> m(nullptr, matte, matte, nullptr);
  EXPECT_EQ(words.maximum(), 32768);
  for (float r : {0.5f, 100.0f, 179.9f}) {
    EXPECT_FALSE(b.NeedsFloat(bytes, r)) << r;
    EXPECT_FALSE(w.NeedsFloat(words, r)) << r;
    EXPECT_FALSE(m.NeedsFloat(matte, r)) << r;
  }
  for (float r : {180.0f, 400.0f}) {
    EXPECT_TRUE(b.NeedsFloat(bytes, r)) << r;
    EXPECT_TRUE(w.NeedsFloat(words, r)) << r;
    EXPECT_TRUE(m.NeedsFloat(matte, r)) << r;
  }
}

// The 2.30 fixed-point pass and the float pass of one row agree within one level.
template <typename T>
void ComparePasses(int32_t maximum) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int32_t> level(0, maximum);
  const int n = 257;
  ChannelBuffer<T> source(n, 1), fixed(1, n), floating(1, n);
  for (int x = 0; x < n; ++x) source.Row(0)[x] = T(x % 50 < 5 ? maximum : level(rng));
  fixed.SetLimits(maximum, 0);
  floating.SetLimits(maximum, 0);
  ChannelTriangleBlur<T> blur(nullptr, fixed, source, nullptr);
  for (float r : {1.0f, 1.3f, 2.5f, 7.25f, 30.0f, 120.0f, 179.0f}) {
    blur.blurPassInt(fixed, source, r, 0, 1);
    blur.blurPassFloat(floating, source, r, 0, 1);
    for (int x = 0; x < n; ++x)
      ASSERT_LE(std::abs(int32_t(fixed.Row(x)[0]) - int32_t(floating.Row(x)[0])), 1) << "radius " << r << " at " << x;
  }
}

TEST(ChannelBlurIntPasses, FixedPointPassWithinOneLevelOfTheFloatPass) {
  ComparePasses<uint8_t>(255);
  ComparePasses<uint16_t>(32768);
  ComparePasses<int32_t>(1024);
}

// Below 0.05 a direction is copied through the transposed work buffer: both small gives
// the source back, a small horizontal radius blurs only down the columns.
TEST(ChannelBlurIntPasses, RadiusBelowFiveHundredthsOnlyTransposes) {
  const int w = 5, h = 4;
  std::vector<uint8_t> values;
  for (int i = 0; i < w * h; ++i) values.push_back(uint8_t(i * 37 % 256));
  ChannelBuffer<uint8_t> source(w, h), destination(w, h);
  FillRows(source, values);
  ChannelTriangleBlur<uint8_t>(nullptr, destination, source, nullptr).blur(0.04f, 0.04f);
  EXPECT_EQ(Values(destination), values);
  ChannelTriangleBlur<uint8_t>(nullptr, destination, source, nullptr).blur(0.04f, 1.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto at = [&](int yy) { return int(values[size_t(std::clamp(yy, 0, h - 1) * w + x)]); };
      const int sum = at(y - 1) + 2 * at(y) + at(y + 1);  // the radius-1 tent, 1 2 1 over 4
      EXPECT_EQ(int(destination.Row(y)[x]), (2 * sum + 4) / 8) << x << "," << y;
    }
}

}  // namespace
