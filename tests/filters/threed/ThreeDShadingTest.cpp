// The level shading and the straight-alpha "over" the perspective renderers share, in all
// three pixel forms, against values worked out by hand from the formulas.
#include <gtest/gtest.h>

#include <limits>

#include "filters/threed/common/LevelShading.h"
#include "filters/threed/common/StraightAlphaOver.h"

namespace {

using levelshading::Brighten;
using levelshading::Darken;

TEST(PerspectiveLevelShading, WholeLevelTruncatesAndBoundsBadLevels) {
  EXPECT_EQ(levelshading::WholeLevel(179.9f), 179);
  EXPECT_EQ(levelshading::WholeLevel(-1.5f), -1);
  EXPECT_EQ(levelshading::WholeLevel(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(levelshading::WholeLevel(1e30f), 65536);
  EXPECT_EQ(levelshading::WholeLevel(-std::numeric_limits<float>::infinity()), -65536);
}

TEST(PerspectiveLevelShading, FloatBrightensTowardWhiteAboveOne) {
  PixFloat p{{0.25f, 0.5f, 1.5f, 0.0f}};
  Brighten(p, 1);
  EXPECT_EQ(p.red, 0.5f);
  const float k = 179.0f / 255.0f;
  Brighten(p, 179);
  EXPECT_FLOAT_EQ(p.red, 0.5f * (1.0f - k) + k);
  EXPECT_EQ(p.green, 1.5f);  // beyond the range: kept
  EXPECT_FLOAT_EQ(p.blue, k);
  EXPECT_EQ(p.alpha, 0.25f);
  PixFloat q{{1.0f, 0.3f, 2.0f, -0.5f}};
  Brighten(q, 300);
  EXPECT_EQ(q.red, 1.0f);
  EXPECT_EQ(q.green, 2.0f);
  EXPECT_EQ(q.blue, 1.0f);
}

TEST(PerspectiveLevelShading, FloatDarkensEvenByOne) {
  PixFloat p{{0.5f, 0.5f, -0.25f, 0.0f}};
  Darken(p, 1);
  EXPECT_FLOAT_EQ(p.red, 0.5f * (1.0f - 1.0f / 255.0f));
  EXPECT_EQ(p.green, -0.25f);  // only positive channels darken
  Darken(p, 300);
  EXPECT_EQ(p.red, 0.0f);
  EXPECT_EQ(p.green, -0.25f);
  EXPECT_EQ(p.alpha, 0.5f);
}

TEST(PerspectiveLevelShading, IntegerFormsAndTheirLimits) {
  struct Case {
    int level;
    bool brighten;
    int in8, out8;
    int in16, out16;
  };
  const Case cases[] = {
      {1, true, 100, 100, 16384, 16384},    {179, true, 100, 208, 16384, 27839},
      {255, true, 0, 254, 0, 32639},        {256, true, 10, 255, 16384, 32767},
      {257, true, 10, 255, 16384, 32768},   {1, false, 200, 200, 20000, 20000},
      {100, false, 200, 121, 20000, 12187}, {256, false, 200, 0, 20000, 0},
      {257, false, 200, 0, 20000, 0},
  };
  for (const Case& c : cases) {
    Pix32 p8{{77, uint8_t(c.in8), uint8_t(c.in8), uint8_t(c.in8)}};
    Pix64 p16{{777, uint16_t(c.in16), uint16_t(c.in16), uint16_t(c.in16)}};
    if (c.brighten) {
      Brighten(p8, c.level);
      Brighten(p16, c.level);
    } else {
      Darken(p8, c.level);
      Darken(p16, c.level);
    }
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.brighten ? " brighten" : " darken"));
    EXPECT_EQ(p8.red, c.out8);
    EXPECT_EQ(p8.blue, c.out8);
    EXPECT_EQ(p8.alpha, 77);
    EXPECT_EQ(p16.green, c.out16);
    EXPECT_EQ(p16.alpha, 777);
  }
}

TEST(PerspectiveStraightOver, FloatCases) {
  const PixFloat top{{0.25f, 0.8f, 0.4f, 0.0f}};
  PixFloat empty{{0.0f, 0.1f, 0.2f, 0.3f}};
  straightover::Over(top, empty);
  EXPECT_EQ(empty.red, 0.8f);
  EXPECT_EQ(empty.alpha, 0.25f);
  PixFloat opaqueTop{{1.0f, 0.5f, 0.5f, 0.5f}}, under{{0.5f, 0.0f, 0.0f, 0.0f}};
  straightover::Over(opaqueTop, under);
  EXPECT_EQ(under.alpha, 1.0f);
  EXPECT_EQ(under.red, 0.5f);
  PixFloat opaque{{1.0f, 0.2f, 0.2f, 0.2f}};
  straightover::Over(top, opaque);
  EXPECT_FLOAT_EQ(opaque.red, 0.2f + 0.25f * 0.6f);
  EXPECT_EQ(opaque.alpha, 1.0f);
  PixFloat half{{0.5f, 0.2f, 0.2f, 0.2f}};
  straightover::Over(top, half);
  const float m = 0.75f * 0.5f, a = 0.25f + m;
  EXPECT_FLOAT_EQ(half.red, (m * 0.2f + 0.25f * 0.8f) / a);
  EXPECT_FLOAT_EQ(half.alpha, a);
}

TEST(PerspectiveStraightOver, IntegerCases) {
  Pix32 q8{{200, 50, 50, 50}};
  straightover::Over(Pix32{{100, 200, 200, 200}}, q8);
  EXPECT_EQ(q8.red, 117);
  EXPECT_EQ(q8.alpha, 222);
  Pix32 opaque8{{255, 50, 50, 50}};
  straightover::Over(Pix32{{100, 200, 200, 200}}, opaque8);
  EXPECT_EQ(opaque8.red, 108);
  EXPECT_EQ(opaque8.alpha, 255);
  Pix32 empty8{{0, 50, 50, 50}};
  straightover::Over(Pix32{{100, 200, 200, 200}}, empty8);
  EXPECT_EQ(empty8.red, 200);
  EXPECT_EQ(empty8.alpha, 100);

  Pix64 q16{{20000, 5000, 5000, 5000}};
  straightover::Over(Pix64{{10000, 30000, 30000, 30000}}, q16);
  EXPECT_EQ(q16.red, 15462);
  EXPECT_EQ(q16.alpha, 23896);
  Pix64 opaque16{{32768, 5000, 5000, 5000}};
  straightover::Over(Pix64{{10000, 30000, 30000, 30000}}, opaque16);
  EXPECT_EQ(opaque16.red, 12629);
  EXPECT_EQ(opaque16.alpha, 32768);
  Pix64 full16{{20000, 5000, 5000, 5000}};
  straightover::Over(Pix64{{32768, 1, 2, 3}}, full16);
  EXPECT_EQ(full16.blue, 3);
}

}  // namespace
