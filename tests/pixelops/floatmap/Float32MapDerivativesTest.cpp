/*
 * Checks the renderer that fills one map with the slopes across the columns and another with those
 * down the rows. Across and Down work out the expected value at one place, with nullopt standing
 * for a value that must stay untouched, and ExpectMatches holds a whole map against them. Targets
 * are therefore filled with kUntouched before rendering.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FloatMapTestSupport.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/floatmap/Float32MapMPRenderer.h"

// Five-point spatial derivatives against a per-value reference: the stencil, its edge
// repetition, the central differences next to the top and bottom rows and the rows left alone.
namespace {

using namespace FloatMapTest;

// On a ramp of slope s the bracket adds up to 12 s, so the factor stands for 1/12.
double FivePoint(double m2, double m1, double p1, double p2) { return (m2 - 8 * m1 + 8 * p1 - p2) * 0.08333333; }

// Columns 0 and 1 repeat the value of column 2, and the last two repeat the one before them. At
// least five columns are needed; with exactly five, all take column 2.
double Across(const Float32Map& a, int y, int x) {
  const int c = Clamped(x, 2, a.Columns() - 3);
  return FivePoint(a.At(y, c - 2), a.At(y, c - 1), a.At(y, c + 1), a.At(y, c + 2));
}

// The column is clamped here as well, although the stencil runs down. With three or four rows no
// row has two neighbours on both sides, so only the central difference is used.
std::optional<double> Down(const Float32Map& a, int y, int x) {
  const int rows = a.Rows();
  if (y == 0 || y == rows - 1) return std::nullopt;
  const int c = Clamped(x, 2, a.Columns() - 3);
  if (y >= 2 && y <= rows - 3) return FivePoint(a.At(y - 2, c), a.At(y - 1, c), a.At(y + 1, c), a.At(y + 2, c));
  return (double(a.At(y + 1, c)) - a.At(y - 1, c)) * 0.5;
}

TEST(Float32MapDerivatives, MatchTheStencilsWithTheirEdges) {
  const int sizes[][2] = {{3, 5}, {4, 6}, {5, 5}, {7, 9}, {16, 33}, {40, 7}};
  for (const auto& size : sizes) {
    const int rows = size[0], columns = size[1];
    const std::string label = std::to_string(rows) + "x" + std::to_string(columns);
    Float32Map a(rows, columns, 0, 0, false, false);
    // Derivative maps larger than A keep their extra values.
    Float32Map h(rows + 1, columns + 2, 0, 0, false, false), v(rows, columns, 0, 0, false, false);
    FillPattern(a, rows * columns);
    h.Set(kUntouched);
    v.Set(kUntouched);
    Float32MapMPRenderer renderer(nullptr, a);
    ASSERT_TRUE(renderer.RenderComputeSpatialDerivatives(&h, &v)) << label;
    ExpectMatches(h,
                  [&](int y, int x) -> std::optional<double> {
                    if (y >= rows || x >= columns) return std::nullopt;
                    return Across(a, y, x);
                  },
                  label + " across");
    ExpectMatches(v, [&](int y, int x) { return Down(a, y, x); }, label + " down");
  }
}

// On a plane the stencils give its slopes (scaled by 12 × 0.08333333).
TEST(Float32MapDerivatives, SlopesOfAPlane) {
  Float32Map a(6, 8, 0, 0, false, false), h(6, 8, 0, 0, false, false), v(6, 8, 0, 0, false, false);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) a.At(y, x) = float(3 * x - 5 * y);
  Float32MapMPRenderer renderer(nullptr, a);
  ASSERT_TRUE(renderer.RenderComputeSpatialDerivatives(&h, &v));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_NEAR(h.At(y, x), 3.0, 1e-5);
      // The test never fills v, so the first and last rows still hold the zeros of a new map.
      if (y == 0 || y == 5) EXPECT_EQ(v.At(y, x), 0.0f);  // not written
      else EXPECT_NEAR(v.At(y, x), -5.0, 1e-5);
    }
}

// Maps below the stencil's reach, derivative maps smaller than A or shared with it are
// refused: nothing is written.
TEST(Float32MapDerivatives, MapsTooSmallOrSharedAreRefused) {
  struct Case {
    int rows, columns, hRows, hColumns, vRows, vColumns;
  };
  // The 6 by 8 cases have a map for across one row short, then a map for down one column short.
  const Case cases[] = {
      {2, 9, 2, 9, 2, 9},  // two rows
      {9, 4, 9, 4, 9, 4},  // four columns
      {1, 1, 1, 1, 1, 1},  {6, 8, 5, 8, 6, 8},  {6, 8, 6, 8, 6, 7}, {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Float32Map a(c.rows, c.columns, 0, 0, false, false);
    Float32Map h(c.hRows, c.hColumns, 0, 0, false, false), v(c.vRows, c.vColumns, 0, 0, false, false);
    FillPattern(a, 3);
    h.Set(kUntouched);
    v.Set(kUntouched);
    Float32MapMPRenderer renderer(nullptr, a);
    EXPECT_FALSE(renderer.RenderComputeSpatialDerivatives(&h, &v)) << c.rows << "x" << c.columns;
    ExpectMatches(h, [](int, int) { return std::nullopt; }, "across");
    ExpectMatches(v, [](int, int) { return std::nullopt; }, "down");
  }
  Float32Map a(6, 8, 0, 0, false, false), other(6, 8, 0, 0, false, false);
  Float32MapMPRenderer renderer(nullptr, a);
  // The stencils read neighbours up to two places away, so writing into A would change values
  // still to be read.
  EXPECT_FALSE(renderer.RenderComputeSpatialDerivatives(&a, &other));
  EXPECT_FALSE(renderer.RenderComputeSpatialDerivatives(&other, &a));
  EXPECT_FALSE(renderer.RenderComputeSpatialDerivatives(&other, &other));
  EXPECT_FALSE(renderer.RenderComputeSpatialDerivatives(nullptr, &other));
}

}  // namespace
