/*
 * Checks a weight that falls in a straight line from 1 at the inner edge of a border band to 0 at
 * its outer edge, given a signed distance that is negative inside the spot. The position item
 * places the band inside, across or outside the outline. Non-finite input must give 0, and a
 * second form of the function never divides by less than one pixel.
 */
#include <gtest/gtest.h>

#include <limits>

#include "filters/spots/common/SpotWeight.h"

namespace {

struct WeightCase {
  float d, border;
  int position;
  float want;
};

TEST(SpotWeight, FallsAcrossTheBand) {
  const WeightCase cases[] = {
      // Centered, 30: the band is -15 .. 15.
      {-20, 30, 1, 1.0f}, {-15, 30, 1, 1.0f}, {0, 30, 1, 0.5f}, {7.5f, 30, 1, 0.25f}, {15, 30, 1, 0.0f},
      {40, 30, 1, 0.0f},
      // Inside: -b .. 0; Outside: 0 .. b.
      {-31, 30, 0, 1.0f}, {-15, 30, 0, 0.5f}, {0.5f, 30, 0, 0.0f}, {-0.5f, 30, 2, 1.0f}, {15, 30, 2, 0.5f},
      {30, 30, 2, 0.0f},
      // Items other than Inside and Outside weigh as Centered.
      {0, 30, 7, 0.5f}, {0, 30, -1, 0.5f},
  };
  for (const WeightCase& c : cases)
    EXPECT_NEAR(SpotWeight(c.d, c.border, c.position), c.want, 1e-6) << c.d << " " << c.border << " " << c.position;
}

TEST(SpotWeight, NonFiniteDistancesAndBordersWeighNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (int position : {0, 1, 2}) {
    EXPECT_EQ(SpotWeight(nan, 30, position), 0.0f);
    // Finite distances far inside weigh 1, but minus infinity must still give 0.
    EXPECT_EQ(SpotWeight(-inf, 30, position), 0.0f);
    EXPECT_EQ(SpotWeight(inf, 30, position), 0.0f);
    EXPECT_EQ(SpotWeight(0, nan, position), 0.0f);
    EXPECT_EQ(SpotWeight(0, inf, position), 0.0f);
    EXPECT_EQ(SpotWeightAtLeastPixel(nan, 30, position), 0.0f);
  }
}

// The pixel-floored form divides by 1 below a border of 1, by the border above.
TEST(SpotWeight, PixelFlooredFormDividesByOneForThinBorders) {
  EXPECT_NEAR(SpotWeightAtLeastPixel(0.25f, 0.5f, 1), 0.0f, 1e-6);
  // Half the border is 0.25; divided by 1 it stays 0.25, while the plain form on the next line
  // divides by 0.5 and gives 0.5.
  EXPECT_NEAR(SpotWeightAtLeastPixel(0.0f, 0.5f, 1), 0.25f, 1e-6);
  EXPECT_NEAR(SpotWeight(0.0f, 0.5f, 1), 0.5f, 1e-6);
  EXPECT_NEAR(SpotWeightAtLeastPixel(0.0f, 30, 1), SpotWeight(0.0f, 30, 1), 1e-7);
}

}  // namespace
