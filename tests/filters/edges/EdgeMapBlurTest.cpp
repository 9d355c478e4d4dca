// The edge filters' map blur: its radii on every piece of the blur-radius curve and at the
// joints, the view's factors, the border fills, and the blurred map against a direct
// convolution with the widened tent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "../../pixelops/channel/ChannelTestSupport.h"
#include "filters/common/BlurAmountCurve.h"
#include "filters/edges/common/EdgeMapBlur.h"
#include "image/BuildPixel.h"
#include "image/render/BaseGenericXYParams.h"
#include "pixelops/floatmap/Float32Map.h"

namespace {

// The curve as the edge filters' description writes it, each piece in double.
double Curve(double v) {
  if (v > 20) return (v - 20) * 2.29 + 43.68;
  if (v > 10) return (v - 10) * 2.337 + 20.31;
  if (v > 5) return (v - 5) * 2.302 + 8.8;
  if (v > 3) return (v - 3) * 2.38 + 4.04;
  if (v > 1.5) return (v - 1.5) * 1.69333333 + 1.5;
  return v * v * 0.666666667;
}

float Radius(float v) { return 0.43f * float(Curve(v)); }

// Within one float step of the description's value.
void ExpectWithinAStep(float got, float want, float amount) {
  EXPECT_LE(std::fabs(got - want), std::nextafter(want, 1e30f) - want) << "amount " << amount;
}

TEST(EdgeMapBlur, RadiiFollowTheCurveOnEveryPieceAndAtItsJoints) {
  const BaseGenericXYParams full(nullptr, nullptr);
  for (float v : {0.0f, 0.4f, 1.0f, 1.5f, 1.5001f, 2.2f, 3.0f, 3.0001f, 4.0f, 5.0f, 5.0001f, 7.5f, 10.0f, 10.0001f,
                  15.0f, 20.0f, 20.0001f, 26.92f, 80.0f, 673.0f}) {
    const EdgeMap::Radii r = EdgeMap::RadiiFor(v, v, full);
    ExpectWithinAStep(r.horizontal, Radius(v), v);
    ExpectWithinAStep(r.vertical, Radius(v), v);
  }
  // The defaults: 0.673 x the burn width 40, and the grain's two passes.
  EXPECT_NEAR(EdgeMap::RadiiFor(26.92f, 26.92f, full).horizontal, 25.5965, 1e-4);
  const float grain = 0.15f * 10.0f * 0.891724944f;
  EXPECT_NEAR(EdgeMap::RadiiFor(grain, grain, full).vertical * EdgeMap::kTwoPassShare, 0.36092, 1e-5);
}

// The one curve of the suite writes the slope above 1.5 with one more decimal than the edge
// filters' description: every float amount of that piece still lands within a float step.
TEST(EdgeMapBlur, TheSharedCurveAgreesWithTheEdgeFiltersSlope) {
  long differ = 0;
  for (float v = std::nextafter(1.5f, 2.0f); v <= 3.0f; v = std::nextafter(v, 4.0f)) {
    const float want = float(Curve(v)), got = BlurAmountCurve(v);
    if (got != want) {
      ++differ;
      ASSERT_EQ(std::fabs(got - want), std::nextafter(std::min(got, want), 1e30f) - std::min(got, want)) << v;
    }
  }
  EXPECT_LT(differ, 100000);
}

TEST(EdgeMapBlur, TheViewScalesTheAmountsBeforeTheCurve) {
  BaseGenericXYParams view(nullptr, nullptr);
  view.mDownsampleX = 0.5f;
  view.mDownsampleY = 0.25f;
  view.mFieldAspectY = 0.5f;
  const EdgeMap::Radii r = EdgeMap::RadiiFor(24.0f, 40.0f, view);
  ExpectWithinAStep(r.horizontal, Radius(12.0f), 12);
  ExpectWithinAStep(r.vertical, Radius(5.0f), 5);
}

TEST(EdgeMapBlur, AmountsThatAreNotUsableCountAsNoneOrTheLargest) {
  const BaseGenericXYParams full(nullptr, nullptr);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (float v : {nan, -inf, -5.0f}) EXPECT_EQ(EdgeMap::RadiiFor(v, v, full).horizontal, 0.0f) << v;
  for (float v : {inf, 1e30f})
    EXPECT_EQ(EdgeMap::RadiiFor(v, v, full).vertical, EdgeMap::RadiiFor(EdgeMap::kLargestAmount, 0, full).horizontal)
        << v;
}

TEST(EdgeMapBlur, BorderFills) {
  const float half = 0.5f * float(BuildTraits::kWhite);
  struct Case {
    int32_t item;
    float edge;
  } cases[] = {{EdgeMap::kBorderTransparent, 0.0f}, {EdgeMap::kBorderOpaque, float(BuildTraits::kWhite)},
               {EdgeMap::kBorderRepeat, half},      {EdgeMap::kBorderMirror, half},
               {7, half},                            {-1, half},
               {255, half}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Float32Map map(6, 9, 0, 0, false, false);
    map.Set(half);
    EdgeMap::FillBorder(map, c.item);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 9; ++x) {
        const bool edge = y == 0 || y == 5 || x == 0 || x == 8;
        ASSERT_EQ(map.At(y, x), edge ? c.edge : half) << x << "," << y;
      }
  }
  Float32Map empty(0, 0, 0, 0, false, false);
  EdgeMap::FillBorder(empty, EdgeMap::kBorderOpaque);
  Float32Map one(1, 1, 0, 0, false, false);
  EdgeMap::FillBorder(one, EdgeMap::kBorderOpaque);
  EXPECT_EQ(one.At(0, 0), float(BuildTraits::kWhite));
}

// The map after the fill and one or two passes, against the tent convolution of the
// description's radii (x 1.54, edges repeated).
TEST(EdgeMapBlur, BlursTheFilledMapOnceOrTwiceWeaker) {
  constexpr int kRows = 23, kColumns = 31;
  const float white = float(BuildTraits::kWhite);
  const BaseGenericXYParams full(nullptr, nullptr);
  for (bool twoPasses : {false, true})
    for (int32_t border : {EdgeMap::kBorderRepeat, EdgeMap::kBorderTransparent, EdgeMap::kBorderOpaque}) {
      SCOPED_TRACE(testing::Message() << (twoPasses ? "two passes" : "one pass") << ", border " << border);
      Float32Map map(kRows, kColumns, 0, 0, false, false);
      std::vector<double> want;
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
          float v = float((x * 7 + y * 3) % 10) / 9.0f * white;
          map.At(y, x) = v;
          const bool edge = y == 0 || y == kRows - 1 || x == 0 || x == kColumns - 1;
          if (edge && border == EdgeMap::kBorderTransparent) v = 0;
          if (edge && border == EdgeMap::kBorderOpaque) v = white;
          want.push_back(v);
        }
      const float ax = 4.0f, ay = 2.5f;
      const EdgeMap::Radii r = EdgeMap::RadiiFor(ax, ay, full);
      const double share = twoPasses ? double(EdgeMap::kTwoPassShare) : 1.0;
      for (int pass = 0; pass < (twoPasses ? 2 : 1); ++pass) {
        want = ChannelTest::Convolve(want, kColumns, kRows, double(r.horizontal) * share * 1.54, true, true);
        want = ChannelTest::Convolve(want, kColumns, kRows, double(r.vertical) * share * 1.54, true, false);
      }
      EXPECT_FALSE(EdgeMap::Blur(map, ax, ay, border, full, nullptr, twoPasses));
      for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
          ASSERT_NEAR(map.At(y, x), want[size_t(y * kColumns + x)], 2e-5 * white) << x << "," << y;
    }
}

}  // namespace
