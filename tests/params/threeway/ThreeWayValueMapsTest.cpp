// The wheel's amount-radius power and the luma sliders' curve, against the direct formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "params/threeway/ThreeWayValueMaps.h"

namespace {

using namespace threeway;

// The luma curve written out: slider coordinate v to absolute luma.
double DirectLuma(double position) {
  // Position 0 to 1 becomes v from -1 to 1, and the signed square flattens the curve around the
  // middle. For 0.75, v is 0.5, q is 0.625 and the luma is 500 * (1.0 - 0.6) = 200. Both branches
  // give 100 at q = 0.5, so the curve has no jump.
  const double v = 2.0 * position - 1.0;
  const double q = (v < 0 ? -1.0 : 1.0) * v * v * 0.5 + 0.5;
  return q <= 0.5 ? 200.0 * q : 500.0 * (1.6 * q - 0.6);
}

TEST(ThreeWayValueMaps, AmountAndRadiusFollowThe2Point6Power) {
  EXPECT_NEAR(RadiusFromAmount(100.0), 1.0, 1e-6);
  EXPECT_EQ(RadiusFromAmount(0.0), 0.0);
  EXPECT_NEAR(AmountFromRadius(0.5), 16.4938, 1e-4);
  EXPECT_NEAR(AmountFromRadius(0.5), 100.0 * std::pow(0.5, 2.6), 1e-9);
  for (double amount : {0.001, 1.0, 16.4938, 50.0, 99.0, 250.0}) {
    EXPECT_NEAR(RadiusFromAmount(amount), std::pow(amount / 100.0, 1.0 / 2.6), 1e-6) << amount;
    // The tolerance scales with the amount, so 0.001 is held as tightly in proportion as 250.
    EXPECT_NEAR(AmountFromRadius(RadiusFromAmount(amount)), amount, 1e-4 * amount) << amount;
  }
  EXPECT_GT(RadiusFromAmount(250.0), 1.0);  // above 100 is defined, not clamped
}

TEST(ThreeWayValueMaps, NegativeAndNaNAmountsCountAsZero) {
  // A negative base with a fractional exponent gives NaN in std::pow, and NaN fails every ordering
  // test, so a plain "below zero" check would let it through.
  for (double bad : {-1.0, -100.0, -1e30, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(RadiusFromAmount(bad), 0.0) << bad;
    EXPECT_EQ(AmountFromRadius(bad), 0.0) << bad;
  }
}

TEST(ThreeWayValueMaps, LumaCurveStoresTheRangesAtTheSliderMarks) {
  struct Mark {
    double position, low, mid;
  };
  // The low form is the luma minus 100, the mid form the luma itself: 0.75 gives 200, stored as
  // 100 or 200. Position 0 gives luma 0, which is stored as if it were 0.1, hence -99.9 and 0.1.
  for (const Mark& m : {Mark{0.5, 0.0, 100.0}, Mark{0.0, -99.9, 0.1}, Mark{0.75, 100.0, 200.0}, Mark{1.0, 400.0, 500.0}}) {
    const double luma = LumaFromSliderPosition(m.position);
    EXPECT_NEAR(StoredLuma(luma, false), m.low, 1e-4) << m.position;
    EXPECT_NEAR(StoredLuma(luma, true), m.mid, 1e-4) << m.position;
  }
}

TEST(ThreeWayValueMaps, LumaCurveMatchesTheFormulaAndItsInverseGivesThePositionBack) {
  for (int i = 0; i <= 200; ++i) {
    const double position = i / 200.0;
    const double luma = LumaFromSliderPosition(position);
    EXPECT_NEAR(luma, DirectLuma(position), 1e-9) << position;
    // Only position 0 is skipped, as 0.005 already gives 1.99. Luma 0.1 means q = 0.0005, so v is
    // -sqrt(0.999), and that is where the thumb rests.
    if (luma >= 0.1) {
      EXPECT_NEAR(LumaSliderPosition(luma, 0.0), position, 1e-6) << position;
      EXPECT_NEAR(LumaSliderPosition(AbsoluteLuma(StoredLuma(luma, false), false), 0.0), position, 1e-6);
    }
  }
  // Below 0.1 the thumb rests at the lower end the stored clamp allows.
  EXPECT_NEAR(LumaSliderPosition(0.0, 0.0), 0.5 - 0.5 * std::sqrt(0.999), 1e-9);
}

TEST(ThreeWayValueMaps, FineOffsetMovesTheLumaThumbByThreeHundredthsOfItsTravel) {
  EXPECT_NEAR(LumaSliderPosition(100.0, 1.0), 0.53, 1e-6);
  EXPECT_NEAR(LumaSliderPosition(100.0, -1.0), 0.47, 1e-6);
  // The offset shifts the position before the curve is applied: 0.53 gives q = 0.5018 and a luma
  // of 101.44.
  EXPECT_NEAR(LumaWithFine(100.0, 1.0), DirectLuma(0.53), 1e-9);
  EXPECT_NEAR(LumaSliderPosition(200.0, 0.5), 0.75 + 0.015, 1e-6);
}

TEST(ThreeWayValueMaps, WheelPositionsBlendAsPointsThroughGrey) {
  float hue = 1.0f, radius = 1.0f;
  // Opposite points of equal radius average to the centre, where no hue is defined, so only the
  // radius is checked.
  InterpInRectangularCoordinates(&hue, &radius, 0.0f, 0.5f, 180.0f, 0.5f, 0.5f);
  EXPECT_NEAR(radius, 0.0f, 1e-6f);
  InterpInRectangularCoordinates(&hue, &radius, 0.0f, 1.0f, 90.0f, 1.0f, 0.5f);
  EXPECT_NEAR(hue, 45.0f, 1e-4f);
  EXPECT_NEAR(radius, std::sqrt(0.5f), 1e-6f);
  // 350 and 370 degrees are -10 and +10: a quarter of the way lies below the axis.
  InterpInRectangularCoordinates(&hue, &radius, 350.0f, 0.4f, 370.0f, 0.4f, 0.25f);
  const double ten = 10.0 * std::numbers::pi / 180.0;
  // y is 0.75 * -0.4 * sin(10) + 0.25 * 0.4 * sin(10) = -0.2 * sin(10). The expected hue is about
  // -5 degrees, so it is not wrapped to 0 to 360.
  const double x = 0.4 * std::cos(ten), y = -0.2 * std::sin(ten);
  EXPECT_NEAR(hue, std::atan2(y, x) * 180.0 / std::numbers::pi, 1e-4);
  EXPECT_NEAR(radius, std::hypot(x, y), 1e-6);
}

}  // namespace
