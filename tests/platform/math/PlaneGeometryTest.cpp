/*
 * Checks the plane geometry helpers against hand-worked tables and, for rotated cells and
 * scan-line spans, against independent calculations. Where orientation matters, a Vector2 holds
 * the vertical coordinate in x and the horizontal one in y. FloatRect is filled left, top, right,
 * bottom, but ShortRect top, left, bottom, right, so their initializers are not interchangeable.
 * TurnedRect supplies corners for the classification, resampling and intersection tests, which
 * share no changing state.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/math/Distances.h"
#include "platform/math/FloatRect.h"
#include "platform/math/LineOnPlane.h"
#include "platform/math/QuadriLateral.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Corners (vertical, horizontal) of a w × h rectangle at (top, left), turned by `degrees`
// about its centre, listed top-left, top-right, bottom-right, bottom-left.
void TurnedRect(Vector2* out, float top, float left, float h, float w, double degrees) {
  const double a = degrees * M_PI / 180.0;
  const double cv = top + h / 2.0, ch = left + w / 2.0;
  const double corners[4][2] = {{-h / 2.0, -w / 2.0}, {-h / 2.0, w / 2.0}, {h / 2.0, w / 2.0}, {h / 2.0, -w / 2.0}};
  for (int i = 0; i < 4; ++i) {
    const double v = corners[i][0], hz = corners[i][1];
    // A positive angle turns clockwise with v growing downward: at 90 degrees a 2 by 2 square at
    // (0, 0) sends its top-left corner to (0, 2). The arithmetic stays in double and is narrowed
    // once per coordinate.
    out[i] = Vector2{static_cast<float>(cv + v * std::cos(a) + hz * std::sin(a)),
                     static_cast<float>(ch - v * std::sin(a) + hz * std::cos(a))};
  }
}

TEST(LineOnPlaneTest, ProjectionAndDistance) {
  const LineOnPlane line(Vector2{10, 0}, Vector2{0, 0});
  EXPECT_FLOAT_EQ(line.length, 10);
  struct Case {
    Vector2 p;
    float relative, distance;
    int relative1024;
  } cases[] = {
      {{5, 3}, 0.5f, 3, 512},
      {{-4, 0}, 1, 0, 1024},
      {{12, 0}, 0, 0, 0},
      {{7.5f, -2}, 0.25f, 2, 256},
  };
  // The fraction runs from 0 at the first end point, (10, 0), to 1 at the second and is clamped,
  // so (12, 0) gives 0. The distance is to the endless line: (-4, 0) lies past the end yet
  // measures 0.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(line.RelativeDistanceAlongLineNormalize(c.p), c.relative);
    EXPECT_FLOAT_EQ(line.DistanceToPoint(c.p), c.distance);
    EXPECT_EQ(line.RelativeDistanceAlongLineNormalize1024(c.p), c.relative1024);
  }
  // With equal end points the direction falls back to (1, 0) and the projections are 0; a NaN from
  // dividing by the zero length would fail these comparisons.
  const LineOnPlane point(Vector2{0, 0}, Vector2{0, 0});
  EXPECT_EQ(point.direction.x, 1.0f);
  EXPECT_EQ(point.direction.y, 0.0f);
  EXPECT_EQ(point.length, 0.0f);
  for (Vector2 p : {Vector2{-3, 1}, Vector2{3, 1}, Vector2{0, 0}}) {
    EXPECT_EQ(point.RelativeDistanceAlongLineNormalize(p), 0.0f);
    EXPECT_EQ(point.RelativeDistanceAlongLineNormalize1024(p), 0);
  }
}

TEST(QuadriLateralTest, NewQuadrilateralIsMarkedUnset) {
  const QuadriLateral quad;
  for (const Vector2& c : quad.corners) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.x), 0xCD60E0E1u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.y), 0xCD60E0E1u);
  }
  EXPECT_EQ(quad.top, 0);
  EXPECT_EQ(quad.right, 0);
}

TEST(QuadriLateralTest, BoundsRoundOutwardClipAndSaturate) {
  const ShortRect clip{-1000, -1000, 1000, 1000};
  // Spans the whole 16-bit range, so the limits in the cases using it come from saturation, not
  // from a tighter clip.
  const ShortRect wide{-32768, -32768, 32767, 32767};
  // Minima are cut toward zero, 1.5 to 1 and -1.5 to -1, while maxima round up, 8.1 to 9. A NaN
  // affects only its own axis: left and right become -1000 and 1000, top and bottom stay 5 and 50.
  // The unset corner lowers just the minima, leaving 9 and 10.
  struct Case {
    Vector2 corners[4];
    ShortRect clip;
    ShortRect expected;
  } cases[] = {
      {{{1.5f, 2.2f}, {1.5f, 9.7f}, {8.1f, 9.7f}, {8.1f, 2.2f}}, clip, {1, 2, 9, 10}},
      {{{-1.5f, -2.2f}, {-1.5f, 3}, {4, 3}, {4, -2.2f}}, clip, {-1, -2, 4, 3}},
      {{{5, 5}, {5, 5000}, {50, 5000}, {50, 5}}, clip, {5, 5, 50, 1000}},
      // Far beyond 16 bits: saturate instead of wrapping.
      {{{0, 0}, {0, 1e9f}, {1e9f, 1e9f}, {1e9f, 0}}, wide, {0, 0, 32767, 32767}},
      {{{-1e9f, -1e9f}, {-1e9f, 10}, {10, 10}, {10, -1e9f}}, wide, {-32768, -32768, 10, 10}},
      {{{0, 0}, {0, kInf}, {kInf, kInf}, {kInf, 0}}, clip, {0, 0, 1000, 1000}},
      // A corner that is not a number (or never set) widens the bounds to the clip.
      {{{5, 5}, {5, kNaN}, {50, 60}, {50, 5}}, clip, {5, -1000, 50, 1000}},
      {{{QuadriLateral::kUnsetCoordinate, QuadriLateral::kUnsetCoordinate}, {5, 6}, {7, 8}, {9, 10}},
       clip, {-1000, -1000, 9, 10}},
  };
  for (const Case& c : cases) {
    QuadriLateral quad;
    quad.SetCornersFromPoly(c.corners);
    quad.ComputeBounds(c.clip);
    EXPECT_EQ(quad.top, c.expected.top);
    EXPECT_EQ(quad.left, c.expected.left);
    EXPECT_EQ(quad.bottom, c.expected.bottom);
    EXPECT_EQ(quad.right, c.expected.right);
  }
}

TEST(QuadriLateralTest, LineArraysCoverTopToBottom) {
  QuadriLateral quad;
  quad.top = 2;
  quad.bottom = 4;
  quad.left = 3;
  quad.right = 9;
  int starts[6] = {-1, -1, -1, -1, -1, -1}, ends[6] = {-1, -1, -1, -1, -1, -1};
  bool flags[6] = {true, true, false, false, false, true};
  quad.ComputeLineArrays(starts, ends, flags, 6);
  for (int i = 0; i < 6; ++i) {
    const bool inside = i >= 2 && i <= 4;
    EXPECT_EQ(flags[i], inside) << i;
    EXPECT_EQ(starts[i], inside ? 3 : -1) << i;
    EXPECT_EQ(ends[i], inside ? 9 : -1) << i;
  }
}

TEST(FloatRectTest, EnclosingCropCentre) {
  const FloatRect r{-1.5f, 0.2f, 10.2f, 40000};
  const ShortRect e = r.EnclosingRect();
  EXPECT_EQ(e.top, 0);
  EXPECT_EQ(e.left, -1);
  EXPECT_EQ(e.bottom, 32767);
  EXPECT_EQ(e.right, 11);
  const ShortRect n = FloatRect{kNaN, -1e9f, kInf, 3}.EnclosingRect();
  EXPECT_EQ(n.left, 0);
  EXPECT_EQ(n.top, -32768);
  EXPECT_EQ(n.right, 32767);
  EXPECT_EQ(n.bottom, 3);

  FloatRect crop;
  // The fractions are cut from left, top, right and bottom in that order. The source is 200 wide
  // and 100 high, so left is 20 + 0.1 * 200 = 40 and bottom is 110 - 0.5 * 100 = 60.
  crop.CropRect(0.1f, 0.25f, 0.2f, 0.5f, ShortRect{10, 20, 110, 220});
  EXPECT_FLOAT_EQ(crop.left, 40);
  EXPECT_FLOAT_EQ(crop.top, 35);
  EXPECT_FLOAT_EQ(crop.right, 180);
  EXPECT_FLOAT_EQ(crop.bottom, 60);
  FloatRect huge;
  huge.CropRect(0.5f, 0, 0, 0, ShortRect{0, -30000, 10, 30000});
  EXPECT_FLOAT_EQ(huge.left, 0);  // a 60000-wide rectangle keeps its width

  const FloatRect small{0, 0, 4, 2};
  const FloatRect centred = small.CenterRect(FloatRect{10, 20, 30, 40});
  EXPECT_FLOAT_EQ(centred.left, 18);
  EXPECT_FLOAT_EQ(centred.top, 29);
  EXPECT_FLOAT_EQ(centred.right, 22);
  EXPECT_FLOAT_EQ(centred.bottom, 31);

  const Vector2 points[] = {{5, 1}, {-2, 7}, {3, -4}};
  FloatRect bounds;
  EnclosingRectFromPoly(bounds, points, 3);
  EXPECT_FLOAT_EQ(bounds.left, -4);
  EXPECT_FLOAT_EQ(bounds.right, 7);
  EXPECT_FLOAT_EQ(bounds.top, -2);
  EXPECT_FLOAT_EQ(bounds.bottom, 5);
}

TEST(QuadriLateralTypeTest, Classification) {
  Vector2 rect[4];
  TurnedRect(rect, 10, 20, 50, 80, 0);
  EXPECT_EQ(ComputeQuadriLateralType(rect, 0.0001f, 0.001f), 0);
  // The same rectangle listed from its top-right corner: the first edge is now vertical, which
  // changes the code from 0 to 1.
  const Vector2 fromTopRight[4] = {rect[1], rect[2], rect[3], rect[0]};
  EXPECT_EQ(ComputeQuadriLateralType(fromTopRight, 0.0001f, 0.001f), 1);
  Vector2 turned[4];
  TurnedRect(turned, 0, 0, 60, 60, 30);
  EXPECT_EQ(ComputeQuadriLateralType(turned, 0.0001f, 0.001f), 2);
  TurnedRect(turned, 0, 0, 30, 90, -115);
  EXPECT_EQ(ComputeQuadriLateralType(turned, 0.0001f, 0.001f), 2);
  const Vector2 trapezium[4] = {{0, 10}, {0, 90}, {50, 100}, {50, 0}};
  EXPECT_EQ(ComputeQuadriLateralType(trapezium, 0.0001f, 0.001f), 3);
  const Vector2 broken[4] = {{0, 0}, {0, 10}, {kNaN, 10}, {10, 0}};
  EXPECT_EQ(ComputeQuadriLateralType(broken, 0.0001f, 0.001f), 3);
}

TEST(ResampleCellTest, AxisAlignedScales) {
  const FloatRect source{5, 7, 105, 107};  // left, top, right, bottom
  struct Case {
    float h, w;
    // In this table 0 means equal size, 1 a vertical reduction, 2 a horizontal one and 3 an
    // enlargement. The turned rectangles and the trapezium in the later tests also give 3.
    int code;
    Fixed24Point step;
    float offsetV, offsetH;
  } cases[] = {
      {100, 100, 0, {256, 256}, 7, 5},
      {200, 200, 3, {256, 256}, 7 - 0.25f, 5 - 0.25f},
      {100, 50, 2, {256, 512}, 7, 5},
      {25, 100, 1, {1024, 256}, 7, 5},
  };
  // The step is source size over destination size in 1/256 units, held at 256 or more: 100 / 25
  // gives 1024, while 100 / 200 stays at 256. Only that enlargement shifts the origin, by (0.5 -
  // 1) / 2 = -0.25 on each axis, and only when the last argument is true.
  for (const Case& c : cases) {
    Vector2 corners[4];
    TurnedRect(corners, 0, 0, c.h, c.w, 0);
    Fixed24Point step;
    Vector2 offset{99, 99};
    EXPECT_EQ(ComputeResampleCell(corners, source, step, offset, true), c.code);
    EXPECT_EQ(step.v, c.step.v);
    EXPECT_EQ(step.h, c.step.h);
    EXPECT_FLOAT_EQ(offset.x, c.offsetV);
    EXPECT_FLOAT_EQ(offset.y, c.offsetH);
    ComputeResampleCell(corners, source, step, offset, false);
    EXPECT_FLOAT_EQ(offset.x, 7);
    EXPECT_FLOAT_EQ(offset.y, 5);
  }
}

// A same-size source turned by θ: one destination pixel spans a turned unit square of the
// source, whose extents are |cos θ| + |sin θ| along both axes.
TEST(ResampleCellTest, RotatedRectangleCellAgainstGeometry) {
  const FloatRect source{0, 0, 100, 100};
  for (double degrees : {10.0, 30.0, 45.0, -60.0}) {
    Vector2 corners[4];
    TurnedRect(corners, 0, 0, 100, 100, degrees);
    Fixed24Point step;
    Vector2 offset;
    EXPECT_EQ(ComputeResampleCell(corners, source, step, offset, true), 3);
    const double extent = std::fabs(std::cos(degrees * M_PI / 180)) + std::fabs(std::sin(degrees * M_PI / 180));
    // At 30 degrees the extent is 0.866 + 0.5 = 1.366, so both steps should be near 349.7; the
    // margin of 1.5 is in 1/256 pixel.
    EXPECT_NEAR(step.v, extent * 256, 1.5) << degrees;
    EXPECT_NEAR(step.h, extent * 256, 1.5) << degrees;
  }
}

TEST(ResampleCellTest, DegenerateInputsStayFinite) {
  Vector2 square[4];
  TurnedRect(square, 0, 0, 100, 100, 0);
  Vector2 turned[4];
  TurnedRect(turned, 0, 0, 100, 100, 30);
  const Vector2 point[4] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  const Vector2 broken[4] = {{0, 0}, {0, kNaN}, {10, 10}, {10, 0}};
  struct Case {
    const Vector2* corners;
    FloatRect source;
  } cases[] = {
      {square, {3, 4, 3, 4}},        // a source of no size: no division by a zero tolerance
      {turned, {3, 4, 3, 4}},
      {point, {3, 4, 3, 4}},
      {point, {0, 0, 1e38f, 1e38f}},
      {square, {0, 0, kInf, kInf}},
      {turned, {0, 0, kInf, kInf}},
      {turned, {kNaN, 0, 10, 10}},
      {broken, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    // Starting at -1 makes a step left unwritten fail the checks for at least 256.
    Fixed24Point step{-1, -1};
    Vector2 offset;
    const int code = ComputeResampleCell(c.corners, c.source, step, offset, true);
    EXPECT_GE(code, 0);
    EXPECT_LE(code, 3);
    EXPECT_GE(step.v, 256);
    EXPECT_GE(step.h, 256);
    // With a finite top the difference is NaN only if offset.x is; the second test excuses a
    // source whose top is itself NaN.
    EXPECT_FALSE(std::isnan(offset.x - c.source.top) && !std::isnan(c.source.top));
  }
  // A general quadrilateral: the one-pixel step and only the origin.
  const Vector2 trapezium[4] = {{0, 10}, {0, 90}, {50, 100}, {50, 0}};
  Fixed24Point step;
  Vector2 offset;
  EXPECT_EQ(ComputeResampleCell(trapezium, FloatRect{2, 3, 50, 50}, step, offset, true), 3);
  EXPECT_EQ(step.v, 256);
  EXPECT_EQ(step.h, 256);
  EXPECT_FLOAT_EQ(offset.x, 3);
  EXPECT_FLOAT_EQ(offset.y, 2);
}

// The span of a scan line across a tilted rectangle, against a brute-force walk along the
// line testing each point against the rectangle's edges.
TEST(IntersectLineWithRectTest, TiltedRectangleAgainstBruteForce) {
  Vector2 corners[4];
  TurnedRect(corners, 20, 30, 40, 60, 25);
  // Holds a point inside when no two edges see it on opposite sides, which works for either
  // winding. Cross products within 0.001 of zero count for neither side, so points on an edge
  // pass.
  auto inside = [&](float v, float h) {
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
      const Vector2 a = corners[i], b = corners[(i + 1) % 4];
      const float cross = (b.x - a.x) * (h - a.y) - (b.y - a.y) * (v - a.x);
      positive += cross > 1e-3f;
      negative += cross < -1e-3f;
    }
    return positive == 0 || negative == 0;
  };
  for (int line = 0; line < 90; line += 3) {
    float span[2] = {-1, -1};
    // Preset to true so that a miss has to clear it.
    bool found = true;
    IntersectLineWithRect(corners, span, line, 0, found);
    float first = kInf, last = -kInf;
    for (float h = -50; h < 150; h += 0.01f) {
      if (inside(static_cast<float>(line), h)) {
        first = std::min(first, h);
        last = std::max(last, h);
      }
    }
    if (first == kInf) {
      EXPECT_FALSE(found) << line;
      continue;
    }
    ASSERT_TRUE(found) << line;
    EXPECT_NEAR(span[0], first, 0.05) << line;
    EXPECT_NEAR(span[1], last, 0.05) << line;
  }
}

TEST(IntersectLineWithRectTest, AxisAlignedRectangles) {
  Vector2 rect[4];
  TurnedRect(rect, 10, 20, 30, 40, 0);
  float span[2] = {0, 0};
  bool found = false;
  IntersectLineWithRect(rect, span, 25, 0, found);
  EXPECT_TRUE(found);
  EXPECT_FLOAT_EQ(span[0], 20);
  EXPECT_FLOAT_EQ(span[1], 60);
  IntersectLineWithRect(rect, span, 5, 0, found);
  EXPECT_FALSE(found);
  const Vector2 upright[4] = {rect[1], rect[2], rect[3], rect[0]};
  IntersectLineWithRect(upright, span, 40, 0, found);
  EXPECT_TRUE(found);
  EXPECT_FLOAT_EQ(span[0], 20);
  EXPECT_FLOAT_EQ(span[1], 60);
  IntersectLineWithRect(upright, span, 41, 0, found);
  EXPECT_FALSE(found);
}

TEST(DistancesTest, SegmentsCornersAndLists) {
  const Vector2 a{0, 0}, b{0, 10};
  // Beyond an end the distance is to that end point, unlike LineOnPlane's: (4, 13) is 4 and 3 away
  // from (0, 10), giving 5.
  struct Case {
    Vector2 p;
    float expected;
  } cases[] = {{{3, 5}, 3}, {{-4, -3}, 5}, {{4, 13}, 5}, {{0, 10}, 0}, {{-2, 0}, 2}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(DistanceToLineSegment(c.p, a, b), c.expected);
  EXPECT_FLOAT_EQ(DistanceToLineSegment(Vector2{3, 4}, a, a), 5);
  EXPECT_FLOAT_EQ(DistanceToLineSegment(ShortPoint{3, 5}, ShortPoint{0, 0}, ShortPoint{0, 10}), 3);
  EXPECT_FLOAT_EQ(DistanceToLineSegment(ShortPoint{4, 13}, ShortPoint{0, 0}, ShortPoint{0, 10}), 5);

  const Vector2 first[] = {{0, 0}, {1, 1}, {5, 5}}, second[] = {{3, 4}, {1, 2}, {5, 5}};
  // Points are compared index by index, giving 5, 1 and 0; comparing every pair would find over 7
  // between (0, 0) and (5, 5). An empty list gives 0.
  EXPECT_FLOAT_EQ(MaximumDistance(first, second, 3), 5);
  EXPECT_FLOAT_EQ(MaximumDistance(first, second, 0), 0);
  // Corners (0,0), (10,0), (0,20), (10,20); from (2, 3) at height 4 the farthest is (10, 20).
  EXPECT_FLOAT_EQ(MaxDistanceSQToPoint(10, 20, Vector2{2, 3}, 4), 8 * 8 + 17 * 17 + 16);

  float values[] = {3, -1, 2.5f, -7, 0};
  // 3 and 2.5 differ by less than one, so a comparator that cut the difference to int would call
  // them equal.
  std::qsort(values, 5, sizeof(float), CompareFloats);
  const float sorted[] = {-7, -1, 0, 2.5f, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i], sorted[i]);
}

}  // namespace
