// The wheel's hit circle, settings and handle, and the sliders' value positions, clicks,
// drags, granular chunks and thumb.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "shell/controls/WheelSliderGeometry.h"

namespace {

using namespace ecw;

// Stands for broken input throughout. The geometry has to turn it into a defined result, since a
// NaN that slipped through would fail each comparison below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(WheelGeometry, TakesClicksOnlyWithinTheUsableRadius) {
  const double radius = WheelRadius(154, 0.795f);
  // 154 * 0.795 / 2 - 1 is 60.215, so a click 60 pixels from the centre counts and one at 61 does
  // not. The tolerance is there because 0.795f is a float.
  EXPECT_NEAR(radius, 154 * 0.795 * 0.5 - 1, 1e-4);
  EXPECT_TRUE(WheelContains(77, 77, 154, 0.795f));
  EXPECT_TRUE(WheelContains(77 + 60, 77, 154, 0.795f));
  EXPECT_FALSE(WheelContains(77 + 61, 77, 154, 0.795f));
  EXPECT_FALSE(WheelContains(2, 2, 154, 0.795f));  // the corner of the square
  EXPECT_FALSE(WheelContains(153, 153, 154, 0.795f));
}

TEST(WheelGeometry, CentreGivesAmountZeroTheRimOneAndBeyondStaysAtOne) {
  const double radius = 60.0;
  EXPECT_EQ(WheelFromOffset(0, 0, radius).amount, 0.0);
  // The amount is the distance divided by the radius, limited to 1. Vertical offsets grow
  // downwards, so a quarter turn points below the centre.
  EXPECT_NEAR(WheelFromOffset(60, 0, radius).amount, 1.0, 1e-9);
  EXPECT_EQ(WheelFromOffset(0, 500, radius).amount, 1.0);
  EXPECT_NEAR(WheelFromOffset(0, 30, radius).angle, std::numbers::pi / 2, 1e-9);  // below the centre
  EXPECT_NEAR(WheelFromOffset(-30, 0, radius).angle, std::numbers::pi, 1e-9);
  // A zero radius must not lead to a division of zero by zero.
  EXPECT_EQ(WheelFromOffset(0, 0, 0.0).amount, 0.0);
  EXPECT_EQ(WheelFromOffset(kNaN, 3, radius).amount, 0.0);
  EXPECT_EQ(WheelDragFactor(false), 0.08);
  EXPECT_EQ(WheelDragFactor(true), 1.0);
}

TEST(WheelGeometry, HandleForAngleZeroLiesRightOfTheCentreAndForHalfPiBelowIt) {
  // Top, left, bottom, right: the centre is at 92 down and 196 across. Points are also given
  // vertical first.
  const LayoutRect wheel{15, 119, 169, 273};
  const double radius = WheelRadius(154, 0.795f);
  const LayoutPoint right = WheelHandleCenter(0.0, 1.0, radius, wheel, 10, 20);
  // The handle lies 60.215 to the right, 196 + 60.215, cut to 256. The offsets 10 and 20 then go
  // to the horizontal and the vertical position.
  EXPECT_EQ(right, (LayoutPoint{20 + 92, 10 + 256}));
  const LayoutPoint below = WheelHandleCenter(std::numbers::pi / 2, 1.0, radius, wheel, 10, 20);
  EXPECT_EQ(below, (LayoutPoint{20 + 152, 10 + 196}));
  // With amount 0 the angle no longer matters.
  const LayoutPoint centre = WheelHandleCenter(1.0, 0.0, radius, wheel, 0, 0);
  EXPECT_EQ(centre, (LayoutPoint{92, 196}));

  // Values from outside land on defined pixels.
  for (double bad : {kNaN, 1e300, -1e300}) {
    const LayoutPoint p = WheelHandleCenter(bad, bad, radius, wheel, 0, 0);
    // The limits are those of a 16-bit coordinate. Converting NaN or 1e300 straight to an integer
    // is undefined, so the value has to be limited first.
    EXPECT_GE(p.h, -32768);
    EXPECT_LE(p.h, 32767);
  }

  const std::vector<LayoutRect> arms = WheelHandleArms({50, 100});
  ASSERT_EQ(arms.size(), 4u);
  // Each arm is 5 long and 1 thick and leaves two free pixels before the handle's own row or
  // column: the upper one covers rows 43 to 47, the lower one 53 to 57, around row 50.
  EXPECT_EQ(arms[0], (LayoutRect{43, 100, 48, 101}));
  EXPECT_EQ(arms[1], (LayoutRect{53, 100, 58, 101}));
  EXPECT_EQ(arms[2], (LayoutRect{50, 93, 51, 98}));
  EXPECT_EQ(arms[3], (LayoutRect{50, 103, 51, 108}));
  // The open centre: no arm touches the 5 x 5 square around the handle.
  for (const LayoutRect& arm : arms)
    EXPECT_TRUE(arm.bottom <= 48 || arm.top >= 53 || arm.right <= 98 || arm.left >= 103);
}

TEST(SliderGeometry, ValuesOutsideTheRangeAreDrawnAtTheNearestEnd) {
  EXPECT_EQ(SliderInset(kSliderStyleBasic), 2);
  EXPECT_EQ(SliderInset(kSliderStyleStandard), 5);
  EXPECT_EQ(SliderInset(kSliderStyleGranular), 5);
  // An unknown style gets no inset.
  EXPECT_EQ(SliderInset(7), 0);
  // Track 101..291 with inset 5: 180 pixels of travel.
  EXPECT_EQ(SliderValuePosition(101, 291, 5, 0.0), 106);
  EXPECT_EQ(SliderValuePosition(101, 291, 5, 0.5), 196);
  EXPECT_EQ(SliderValuePosition(101, 291, 5, 1.0), 286);
  // Rounded by adding a half and cutting: 0.333 * 180 + 0.5 is 60.44, so the position is 106 + 60
  // = 166.
  EXPECT_EQ(SliderValuePosition(101, 291, 5, 0.333), 106 + static_cast<int>(std::trunc(0.333 * 180 + 0.5)));
  EXPECT_EQ(SliderValuePosition(101, 291, 5, 7.0), 286);
  EXPECT_EQ(SliderValuePosition(101, 291, 5, -3.0), 106);
  EXPECT_EQ(SliderValuePosition(101, 291, 5, kNaN), 106);
  EXPECT_EQ(SliderValuePosition(101, 291, 5, 1e300), 286);
}

TEST(SliderGeometry, ClicksAndDragsSetTheFractionAndNarrowOrHiddenSlidersHalf) {
  EXPECT_EQ(SliderValueAt(5, 50, 5, false), 0.0f);
  // The travel is 50 - 2 * 5 = 40, and (25 - 5) / 40 gives 0.5.
  EXPECT_EQ(SliderValueAt(25, 50, 5, false), 0.5f);
  EXPECT_EQ(SliderValueAt(60, 50, 5, false), 1.0f);
  EXPECT_EQ(SliderValueAt(-9, 50, 5, false), 0.0f);
  // A drag adds to the starting value and ignores the inset: 0.25 + 10 / 40 = 0.5.
  EXPECT_EQ(SliderValueDragged(10, 0.25f, 50, 5, false), 0.5f);
  EXPECT_EQ(SliderValueDragged(100, 0.25f, 50, 5, false), 1.0f);
  EXPECT_EQ(SliderValueDragged(0, std::numeric_limits<float>::quiet_NaN(), 50, 5, false), 0.0f);
  // At these widths the two insets leave no travel to divide by, so the answer is a fixed half.
  for (int32_t width : {10, 4, 0, -20}) {
    EXPECT_EQ(SliderValueAt(3, width, 5, false), 0.5f) << width;
    EXPECT_EQ(SliderValueDragged(3, 0.1f, width, 5, false), 0.5f) << width;
  }
  // With the last argument true the position and the starting value are ignored.
  EXPECT_EQ(SliderValueAt(45, 50, 5, true), 0.5f);
  EXPECT_EQ(SliderValueDragged(-40, 0.9f, 50, 5, true), 0.5f);
}

TEST(SliderGeometry, GranularTrackOf40GivesNineChunksGrowingTowardsTheMiddle) {
  const GranularTrack g = GranularChunks({100, 0, 113, 50}, 5);
  // The insets leave 40 pixels: four pairs placed every 4 pixels from both ends, plus one chunk in
  // the middle.
  EXPECT_EQ(g.c, 9);
  EXPECT_EQ(g.step, 4);
  EXPECT_EQ(g.n, 4);
  ASSERT_EQ(g.chunks.size(), 9u);
  const int32_t mid = 100 + (13 - 5) / 2;
  for (int k = 0; k < 4; ++k) {
    // Pairs are stored left then right, from the ends inwards. For k = 3 the left chunk spans 17
    // to 21 and the right one 29 to 33, which leaves room for the middle one at 22 to 28.
    const LayoutRect& fromLeft = g.chunks[2 * k];
    const LayoutRect& fromRight = g.chunks[2 * k + 1];
    EXPECT_EQ(fromLeft.right - fromLeft.left, k + 1) << k;
    EXPECT_EQ(fromRight.right - fromRight.left, k + 1) << k;
    EXPECT_EQ(fromLeft.left, 5 + 4 * k) << k;
    EXPECT_EQ(fromRight.right, 45 - 4 * k) << k;
    EXPECT_EQ(fromLeft.top, mid);
    EXPECT_EQ(fromLeft.bottom, mid + 5);
  }
  EXPECT_EQ(g.chunks[8], (LayoutRect{mid, 22, mid + 5, 28}));
  // A width of 10 is used up by the two insets, so there are no chunks.
  EXPECT_TRUE(GranularChunks({0, 0, 13, 10}, 5).chunks.empty());
}

TEST(SliderGeometry, StandardThumbIsASquareCentredOnTheValue) {
  const LayoutRect thumb = StandardThumb({174, 101, 187, 291}, 196);
  // The 13-pixel track loses one pixel at top and bottom, which leaves 11, and the width equals
  // that: 191 to 202, with five pixels on each side of column 196.
  EXPECT_EQ(thumb, (LayoutRect{175, 196 - 5, 186, 196 - 5 + 11}));
}

}  // namespace
