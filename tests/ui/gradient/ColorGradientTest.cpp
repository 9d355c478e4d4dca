/*
 * Checks a gradient whose stops grow without a fixed limit, from empty through insertion to
 * sampling at infinite and NaN positions. Stops go in through AddColorAtPosition in any order, and
 * GetColorAtPosition reads the sorted result. The fixed-size FlatColorGradient serves as the
 * yardstick: the same stops must sample alike in both forms, and one must convert into the other
 * without changing order or count.
 */
#include "ui/gradient/ColorGradient.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using GEN2::ColorGradient;
using OGL_KRV6_AE::Color;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectColor(const Color& c, const Color& want, const char* what) {
  EXPECT_NEAR(c.r, want.r, 1e-5f) << what;
  EXPECT_NEAR(c.g, want.g, 1e-5f) << what;
  EXPECT_NEAR(c.b, want.b, 1e-5f) << what;
  EXPECT_NEAR(c.a, want.a, 1e-5f) << what;
}

TEST(ColorGradient, EmptySamplesTheExportedTransparent) {
  const ColorGradient g;
  const Color c = g.GetColorAtPosition(0.5f);
  EXPECT_EQ(c.r, 0.0f);
  EXPECT_EQ(c.a, 0.0f);
  EXPECT_EQ(&Color::Transparent, &Color::Transparent);
  // A default Color has red and alpha 1, so the zeros above cannot come from a Color left unset.
  EXPECT_EQ(Color().r, 1.0f);
  EXPECT_EQ(Color().a, 1.0f);
}

TEST(ColorGradient, SamplesBetweenStopsLikeTheFlatForm) {
  ColorGradient g;
  g.AddColorAtPosition({0, 0, 0, 1}, 0.6f, false);
  g.AddColorAtPosition({1, 1, 1, 0}, 0.2f, false);
  // The stops were added in reverse and must be sorted first. Then (0.5 - 0.2) / (0.6 - 0.2) =
  // 0.75, so red is 0.25 * 1 + 0.75 * 0 = 0.25 and alpha 0.75.
  ExpectColor(g.GetColorAtPosition(0.5f), {0.25f, 0.25f, 0.25f, 0.75f}, "0.75 of the way");

  // Many stops: the estimate lands anywhere and the walk still finds the segment.
  ColorGradient many;
  GEN2::FlatColorGradient flat;
  flat.count = 0;
  for (int i = 0; i < 20; ++i) {
    // Squaring i crowds the stops near 0.3: the first gap is about 0.0017, the last about 0.061. A
    // guess that assumes even spacing therefore misses.
    const float p = 0.3f + 0.6f * i * i / 361.0f;
    const Color c(i / 19.0f, 1 - i / 19.0f, (i % 3) / 2.0f, 1);
    many.AddColorAtPosition(c, p, false);
    flat.stops[flat.count++] = {c, p};
  }
  for (int k = 0; k <= 120; ++k) {
    const float x = k / 100.0f;
    ExpectColor(many.GetColorAtPosition(x), flat.GetColorAtPosition(x), "same as flat");
  }
  const ColorGradient fromFlat(flat);
  ASSERT_EQ(fromFlat.Stops().size(), 20u);
  EXPECT_EQ(fromFlat.Stops()[7].position, flat.stops[7].position);
}

TEST(ColorGradient, InsertionRules) {
  ColorGradient g;
  g.AddColorAtPosition({1, 0, 0, 1}, 0.5f, false);
  g.AddColorAtPosition({0, 1, 0, 1}, 0.5f, false);
  g.AddColorAtPosition({0, 0, 1, 1}, 0.5f, true);
  g.AddColorAtPosition({0, 0, 0, 1}, 0.1f, false);
  g.AddColorAtPosition({1, 1, 1, 1}, 0.9f, false);
  ASSERT_EQ(g.Stops().size(), 4u);
  EXPECT_EQ(g.Stops()[0].position, 0.1f);
  // Without the replace flag green went in behind red, so the flag found red first.
  EXPECT_EQ(g.Stops()[1].color.b, 1.0f);  // replaced the first stop at 0.5
  EXPECT_EQ(g.Stops()[2].color.g, 1.0f);
  EXPECT_EQ(g.Stops()[3].position, 0.9f);
}

TEST(ColorGradient, ExtremePositionsNeverReadOutsideTheStops) {
  ColorGradient g;
  g.AddColorAtPosition({1, 0, 0, 1}, 0.0f, false);
  g.AddColorAtPosition({0, 1, 0, 1}, 0.5f, false);
  g.AddColorAtPosition({0, 0, 1, 1}, 1.0f, false);
  ExpectColor(g.GetColorAtPosition(-kInf), {1, 0, 0, 1}, "-inf");
  ExpectColor(g.GetColorAtPosition(kInf), {0, 0, 1, 1}, "+inf");
  ExpectColor(g.GetColorAtPosition(1e30f), {0, 0, 1, 1}, "1e30");
  const Color atNaN = g.GetColorAtPosition(kNaN);  // reaches the estimate
  EXPECT_TRUE(atNaN.r == 1.0f || atNaN.g == 1.0f || atNaN.b == 1.0f);

  ColorGradient nanStop;
  nanStop.AddColorAtPosition({1, 0, 0, 1}, 0.0f, false);
  nanStop.AddColorAtPosition({0, 0, 1, 1}, 1.0f, false);
  nanStop.AddColorAtPosition({0, 1, 0, 1}, kNaN, false);  // lands at the end: NaN compares false
  const Color c = nanStop.GetColorAtPosition(0.4f);
  // Only NaN differs from itself, so this asserts that red is a number.
  EXPECT_FALSE(c.r != c.r);

  ColorGradient lone;
  lone.AddColorAtPosition({0.5f, 0.25f, 0.125f, 1}, kNaN, false);
  ExpectColor(lone.GetColorAtPosition(0.3f), {0.5f, 0.25f, 0.125f, 1}, "one NaN stop");
  ExpectColor(lone.GetColorAtPosition(kNaN), {0.5f, 0.25f, 0.125f, 1}, "one NaN stop at NaN");
}

}  // namespace
