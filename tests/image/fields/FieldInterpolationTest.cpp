// Field interpolation and deflicker against hand-computed rows and a direct weighted sum.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/PixWorld.h"
#include "image/PixelTraits.h"
#include "image/fields/FieldInterpolation.h"
#include "image/queue/GlobalBankQueue.h"

namespace {

using Channel = PixelTraits<Pix>::Channel;
const double kWhite = static_cast<double>(PixelTraits<Pix>::kWhite);

// One column of rows, every channel of row y set to values[y] (in units of white / 4 for
// integer builds, so the tests' fractions stay exact).
PixWorld Column(const std::vector<double>& values, int width = 1) {
  // One value per row, as a fraction of white. The cast to Channel truncates, so multiples of a
  // quarter come closest to exact in integer builds.
  PixWorld world(width, static_cast<int>(values.size()));
  for (size_t y = 0; y < values.size(); ++y) {
    for (int x = 0; x < width; ++x) {
      Channel* c = reinterpret_cast<Channel*>(world.Line(static_cast<int>(y)).pixels + x);
      for (int k = 0; k < 4; ++k) c[k] = static_cast<Channel>(values[y] * kWhite);
    }
  }
  return world;
}

// k counts channels in storage order and the result is a fraction of white, which makes one
// tolerance, 1 / kWhite, fit each depth.
double At(const PixWorld& world, int y, int x = 0, int k = 0) {
  return static_cast<double>(reinterpret_cast<const Channel*>(world.Line(y).pixels + x)[k]) / kWhite;
}

TEST(FieldInterpolation, RebuildsTheChosenField) {
  struct Case { bool field; std::vector<double> expected; };
  // True rebuilds rows 0 and 2, false rows 1 and 3. An inner row becomes the mean of its
  // neighbours, (0.25 + 0.75) / 2 = 0.5 for row 2; a border row with one neighbour copies it, so
  // row 0 becomes 0.25.
  for (const Case& c : {Case{true, {0.25, 0.25, 0.5, 0.75}}, Case{false, {0, 0.25, 0.5, 0.5}}}) {
    PixWorld world = Column({0, 0.25, 0.5, 0.75}, 3);
    FieldInterpolateInPlace(world, c.field, nullptr);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 3; ++x) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(At(world, y, x, k), c.expected[y], 1.0 / kWhite) << y;
      }
    }
  }
}

TEST(FieldInterpolation, OnlyTheAreaRowsAreConsidered) {
  PixWorld world = Column({0, 0.25, 0.5, 0.75, 0.25, 0});
  const ShortRect area{2, 0, 4, 1};
  FieldInterpolateInPlace(world, true, &area);  // row 2 only: mean of rows 1 and 3
  // Row 2 works out to its old value, 0.5, reading row 1 from outside the area. Had the area been
  // ignored, row 0 would turn into 0.25 and row 4 into 0.375.
  const std::vector<double> expected{0, 0.25, 0.5, 0.75, 0.25, 0};
  for (int y = 0; y < 6; ++y) EXPECT_NEAR(At(world, y), expected[y], 1.0 / kWhite) << y;
  // A single row has no neighbour to take values from and stays as it is.
  PixWorld single = Column({0.5});
  FieldInterpolateInPlace(single, true, nullptr);
  EXPECT_NEAR(At(single, 0), 0.5, 1.0 / kWhite);
}

class DeflickerTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallGlobalBankQueue(); }
};

TEST_F(DeflickerTest, TypeOneOnAlternatingRows) {
  PixWorld world = Column({0, 1, 0, 1});
  Deflicker(world, kFlickerLight);
  // Weights 1, 2, 1 over 4, the border row standing in for its missing neighbour: row 0 is (0 + 0
  // + 1) / 4 and row 3 (0 + 2 + 1) / 4. Neighbours must be the original rows; with row 0 already
  // filtered, row 1 would come to 0.5625.
  const std::vector<double> expected{0.25, 0.5, 0.5, 0.75};
  for (int y = 0; y < 4; ++y) EXPECT_NEAR(At(world, y), expected[y], 1.0 / kWhite) << y;
}

TEST_F(DeflickerTest, MatchesADirectWeightedSumOnALargeImage) {
  const int w = 37, h = 301;
  PixWorld world(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Channel* c = reinterpret_cast<Channel*>(world.Line(y).pixels + x);
      for (int k = 0; k < 4; ++k) c[k] = static_cast<Channel>(((x * 7 + y * 13 + k * 5) % 17) / 16.0 * kWhite);
    }
  }
  struct Weights { ReduceFlickerType type; int a, c, shift; };
  // Each set adds up to its divisor, 1 + 2 + 1 = 4 and 18 + 28 + 18 = 21 + 22 + 21 = 64, so
  // brightness is kept.
  for (const Weights& wt : {Weights{kFlickerLight, 1, 2, 2}, Weights{kFlickerMedium, 18, 28, 6},
                            Weights{kFlickerStrong, 21, 22, 6}}) {
    // Filtering a copy leaves the source rows intact for the direct sum.
    PixWorld copy(w, h);
    world.CopyTo(copy);
    Deflicker(copy, wt.type);
    for (int y = 0; y < h; ++y) {
      const int above = std::max(y - 1, 0), below = std::min(y + 1, h - 1);
      for (int x = 0; x < w; ++x) {
        for (int k = 0; k < 4; ++k) {
          const double sum = At(world, above, x, k) * wt.a + At(world, y, x, k) * wt.c + At(world, below, x, k) * wt.a;
          const double expected = sum / (1 << wt.shift);
          ASSERT_NEAR(At(copy, y, x, k), expected, 1.0 / kWhite + 1e-6) << y << "," << x;
        }
      }
    }
  }
}

TEST_F(DeflickerTest, UniformImagesStayAndTypeZeroDoesNothing) {
  PixWorld world = Column(std::vector<double>(9, 0.5), 4);
  Deflicker(world, kFlickerStrong);
  for (int y = 0; y < 9; ++y) EXPECT_NEAR(At(world, y, 3, 2), 0.5, 1.0 / kWhite);
  PixWorld steps = Column({0, 1, 0});
  // With filtering, the middle row would fall to 0.5 or less.
  Deflicker(steps, kNoFlickerReduction);
  EXPECT_NEAR(At(steps, 1), 1.0, 1.0 / kWhite);
}

}  // namespace
