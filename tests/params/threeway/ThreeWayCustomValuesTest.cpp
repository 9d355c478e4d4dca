// The corrector's widgets against the record: wheel angle and radius, the luma and fine
// sliders, checkboxes and reset buttons, and the fine slider's release.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "params/threeway/ThreeWayCustomValues.h"

namespace {

using namespace threeway;

constexpr double kPi = std::numbers::pi;

// Under this orientation a widget angle of 90 degrees is stored as 90 + 110 = 200, and reading
// takes the 110 off again. With the last argument false, radians and degrees are converted without
// the turn, so the stored 200 reads back as 200 degrees. Setting one wheel must leave the hue of
// the others alone.
TEST(ThreeWayCustomValues, WheelAngleStoresDegreesTurnedBy110UnderThe11OClockOrientation) {
  ThreeWayData data;
  ASSERT_TRUE(SetCustomFloat(data, static_cast<float>(kPi / 2), 98, 0, true));
  EXPECT_NEAR(data.midHue, 200.0f, 1e-4);
  EXPECT_NEAR(GetCustomFloat(data, 98, 0, true), kPi / 2, 1e-4);
  EXPECT_NEAR(GetCustomFloat(data, 98, 0, false), 200.0 * kPi / 180.0, 1e-4);
  ASSERT_TRUE(SetCustomFloat(data, static_cast<float>(kPi), 97, 0, false));
  EXPECT_NEAR(data.lowHue, 180.0f, 1e-4);
  EXPECT_EQ(data.hiHue, 0.0f);
}

// Index 1 selects the radius, where index 0 selects the angle. An amount of 100 is radius 1, and
// radius 0.5 stores 100 * 0.5^2.6 = 16.4938, so the inner half of the wheel covers about a sixth
// of the amounts.
TEST(ThreeWayCustomValues, WheelRadiusIsThe2Point6thRootOfTheAmount) {
  ThreeWayData data;
  data.hiAmount = 100.0f;
  EXPECT_NEAR(GetCustomFloat(data, 99, 1, true), 1.0, 1e-4);
  EXPECT_EQ(GetCustomFloat(data, 97, 1, true), 0.0f);
  // A root of a negative number would be NaN, which the widget could not place.
  data.lowAmount = -20.0f;  // damaged: reads as the centre
  EXPECT_EQ(GetCustomFloat(data, 97, 1, true), 0.0f);
  ASSERT_TRUE(SetCustomFloat(data, 0.5f, 98, 1, true));
  EXPECT_NEAR(data.midAmount, 100.0 * std::pow(0.5, 2.6), 1e-4);
  // The number is written out beside the formula so that the exponent is also checked against a
  // fixed value.
  EXPECT_NEAR(data.midAmount, 16.4938f, 1e-4);
}

// The middle range stores 100 more than the low one at every position: 0.5 gives 100 against 0,
// and 1.0 gives 500 against 400. The high range shares the low one's offset, which is why hiLuma
// is compared with m.low.
TEST(ThreeWayCustomValues, LumaSliderStoresTheCurveWithTheRangesOffsets) {
  struct Mark {
    float position;
    float low, mid;
  };
  for (const Mark& m : {Mark{0.5f, 0.0f, 100.0f}, Mark{0.0f, -99.9f, 0.1f}, Mark{0.75f, 100.0f, 200.0f},
                        Mark{1.0f, 400.0f, 500.0f}}) {
    ThreeWayData data;
    ASSERT_TRUE(SetCustomFloat(data, m.position, 100, 0, true));
    ASSERT_TRUE(SetCustomFloat(data, m.position, 101, 0, true));
    ASSERT_TRUE(SetCustomFloat(data, m.position, 102, 0, true));
    EXPECT_NEAR(data.lowLuma, m.low, 1e-4) << m.position;
    EXPECT_NEAR(data.midLuma, m.mid, 1e-4) << m.position;
    EXPECT_NEAR(data.hiLuma, m.low, 1e-4) << m.position;
    // Position 0 is left out because the middle range stores its floor of 0.1 there and not 0.
    if (m.position > 0.0f) EXPECT_NEAR(GetCustomFloat(data, 101, 0, true), m.position, 1e-4);
  }
}

// A fine slider rests at 0.5, which is offset 0, and full deflection is offset 1, worth 0.03 of
// luma travel: the thumb moves from 0.5 to 0.53. Folding moves that offset into midLuma and clears
// it. The thumb must read 0.53 both before and after, or it would jump on release.
TEST(ThreeWayCustomValues, ReleasedFineSliderKeepsItsAdjustmentAndSpringsBack) {
  ThreeWayData data;
  ASSERT_TRUE(SetCustomFloat(data, 1.0f, 104, 0, true));
  EXPECT_EQ(data.midLumaFine, 1.0f);
  EXPECT_NEAR(GetCustomFloat(data, 101, 0, true), 0.53, 1e-4);  // the luma thumb follows
  EXPECT_EQ(GetCustomFloat(data, 104, 0, true), 1.0f);
  ASSERT_TRUE(FoldFineIntoLuma(data, 104));
  EXPECT_NEAR(GetCustomFloat(data, 101, 0, true), 0.53, 1e-4);
  EXPECT_EQ(GetCustomFloat(data, 104, 0, true), 0.5f);
  EXPECT_EQ(data.midLumaFine, 0.0f);
  // Identifier 101 is a luma slider with no offset of its own to fold, so the call reports false.
  EXPECT_FALSE(FoldFineIntoLuma(data, 101));

  // At the bottom the low luma keeps its floor.
  ThreeWayData low;
  // Luma is already at its lowest and the fine slider pulls further down; the fold must limit the
  // sum to -99.9.
  ASSERT_TRUE(SetCustomFloat(low, 0.0f, 100, 0, true));
  ASSERT_TRUE(SetCustomFloat(low, 0.0f, 103, 0, true));
  ASSERT_TRUE(FoldFineIntoLuma(low, 103));
  EXPECT_NEAR(low.lowLuma, -99.9f, 1e-4);
}

// The steps build on each other: the wheel switched off through 110 is what lets the reset through
// 113 show that it switches the wheel on again besides clearing hue and amount.
TEST(ThreeWayCustomValues, CheckboxesInvertAndResetsRestoreTheRangesNeutralValues) {
  ThreeWayData data;
  EXPECT_EQ(GetCustomInt(data, 110), 1);
  ASSERT_TRUE(ApplyButton(data, 110));
  EXPECT_EQ(data.midEnableWheel, 0);
  EXPECT_EQ(GetCustomInt(data, 110), 0);
  ASSERT_TRUE(ApplyButton(data, 117));
  EXPECT_EQ(data.hiEnableLuma, 0);
  EXPECT_EQ(GetCustomInt(data, 117), 0);

  data.midHue = 45.0f;
  data.midAmount = 30.0f;
  ASSERT_TRUE(ApplyButton(data, 113));
  EXPECT_EQ(data.midHue, 0.0f);
  EXPECT_EQ(data.midAmount, 0.0f);
  EXPECT_EQ(data.midEnableWheel, 1);

  data.midLuma = 321.0f;
  data.lowLuma = -12.0f;
  data.midLumaFine = 0.25f;
  data.lowEnableLuma = 0;
  // The luma resets differ by range: 119 restores 100 for the middle, 118 restores 0 for the low
  // range and enables it again. The middle fine offset of 0.25 survives, so a luma reset does not
  // centre the fine slider.
  ASSERT_TRUE(ApplyButton(data, 119));
  ASSERT_TRUE(ApplyButton(data, 118));
  EXPECT_EQ(data.midLuma, 100.0f);
  EXPECT_EQ(data.lowLuma, 0.0f);
  EXPECT_EQ(data.lowEnableLuma, 1);
  EXPECT_EQ(data.midLumaFine, 0.25f);

  for (int16_t other : {96, 106, 121, 122, 123}) EXPECT_FALSE(ApplyButton(data, other)) << other;
}

// A refused call returns false and leaves the record as it was, and reading an unknown identifier
// gives 0. Index 2 is refused even on a wheel, which has just an angle and a radius.
TEST(ThreeWayCustomValues, OtherIdentifiersAndNonFiniteValuesChangeNothing) {
  ThreeWayData data;
  for (int16_t other : {96, 106, 109, 122, 200}) {
    EXPECT_FALSE(SetCustomFloat(data, 0.25f, other, 0, true)) << other;
    EXPECT_EQ(GetCustomFloat(data, other, 0, true), 0.0f) << other;
  }
  EXPECT_FALSE(SetCustomFloat(data, std::numeric_limits<float>::quiet_NaN(), 101, 0, true));
  EXPECT_FALSE(SetCustomFloat(data, std::numeric_limits<float>::infinity(), 97, 1, true));
  EXPECT_FALSE(SetCustomFloat(data, 0.5f, 97, 2, true));
  EXPECT_EQ(data.midLuma, 100.0f);
  EXPECT_EQ(data.lowAmount, 0.0f);
  // Extreme finite widget values stay within the float range.
  ASSERT_TRUE(SetCustomFloat(data, std::numeric_limits<float>::max(), 97, 0, true));
  EXPECT_EQ(data.lowHue, std::numeric_limits<float>::max());
  ASSERT_TRUE(SetCustomFloat(data, std::numeric_limits<float>::max(), 97, 1, true));
  EXPECT_EQ(data.lowAmount, std::numeric_limits<float>::max());
}

}  // namespace
