#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/LookupTables.h"
#include "platform/math/SpotLightConic.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Independent reference: a plane point lies in the light's cone when the angle between the
// way to it and the way to the target is at most half the opening (front nappe only).
struct Cone {
  double lightV, lightH, height, targetV, targetH, halfAngle;

  bool Lit(double v, double h) const {
    const double ax = targetV - lightV, ay = targetH - lightH, az = -height;
    const double px = v - lightV, py = h - lightH, pz = -height;
    const double dot = ax * px + ay * py + az * pz;
    if (dot <= 0) return false;
    const double la = std::sqrt(ax * ax + ay * ay + az * az), lp = std::sqrt(px * px + py * py + pz * pz);
    return dot >= la * lp * std::cos(halfAngle);
  }
};

// Compares every line's span with a brute-force walk along the line, allowing `slack`
// columns for the chord ends. An ellipse's spans match the lit columns; a hyperbola's may
// be wider (a line crossing both branches is covered whole) but must hold every lit column.
void ExpectSpansMatch(const SpotLightConic& conic, const Cone& cone, double slack, bool exact) {
  int coveredLines = 0;
  for (int i = 0; i <= conic.Lines(); ++i) {
    double first = 1e9, last = -1e9;
    for (double h = 0; h <= conic.Width(); h += 0.05) {
      if (cone.Lit(i, h)) {
        first = std::min(first, h);
        last = std::max(last, h);
      }
    }
    if (first > last) {
      // A line that only grazes the footprint between samples may be covered.
      if (exact && conic.LineCovered(i)) {
        EXPECT_LE(conic.LineEnd(i) - conic.LineStart(i), 2 * slack) << "line " << i;
      }
      continue;
    }
    ++coveredLines;
    ASSERT_TRUE(conic.LineCovered(i) || last - first < slack) << "line " << i;
    if (!conic.LineCovered(i)) continue;
    if (exact) {
      EXPECT_NEAR(conic.LineStart(i), first, slack) << "line " << i;
      EXPECT_NEAR(conic.LineEnd(i), last, slack) << "line " << i;
    } else {
      EXPECT_LE(conic.LineStart(i), first + slack) << "line " << i;
      EXPECT_GE(conic.LineEnd(i), last - slack) << "line " << i;
    }
  }
  EXPECT_GT(coveredLines, 0);
}

TEST(SpotLightConicTest, LightAboveTargetLightsACircle) {
  const SpotLightConic conic(199, 299, false, Vector2{100, 150}, Vector2{100, 150}, 100, 60, false,
                             false, false, false);
  EXPECT_EQ(conic.ConicType(), SpotLightConic::kEllipse);
  EXPECT_FLOAT_EQ(conic.PlaneDistance(), 0);
  EXPECT_FLOAT_EQ(conic.Direction(), static_cast<float>(M_PI / 2));
  EXPECT_FLOAT_EQ(conic.Tilt(), 0);
  const float radius = 100 * std::tan(static_cast<float>(M_PI / 6));
  EXPECT_NEAR(conic.SemiMajor(), radius, 1e-3);
  EXPECT_NEAR(conic.SemiMinor(), radius, 1e-3);
  EXPECT_FLOAT_EQ(conic.Centre().x, 100);
  EXPECT_FLOAT_EQ(conic.Centre().y, 150);
  EXPECT_TRUE(gFix24ArcTanDegrees.IsInitialized());
  for (int i = 0; i <= 199; ++i) {
    const double y = i - 100.0;
    if (std::fabs(y) >= radius + 1e-3) {
      EXPECT_FALSE(conic.LineCovered(i)) << i;
      continue;
    }
    if (std::fabs(y) > radius - 1e-3) continue;
    const double half = std::sqrt(radius * radius - y * y);
    ASSERT_TRUE(conic.LineCovered(i)) << i;
    EXPECT_NEAR(conic.LineStart(i), std::trunc(150 - half), 1) << i;
    EXPECT_NEAR(conic.LineEnd(i), std::ceil(150 + half), 1) << i;
  }
}

TEST(SpotLightConicTest, TiltedEllipseMatchesTheCone) {
  const Vector2 light{40, 60}, target{120, 200};
  const SpotLightConic conic(239, 319, false, light, target, 150, 40, false, false, false, false);
  ASSERT_EQ(conic.ConicType(), SpotLightConic::kEllipse);
  ExpectSpansMatch(conic, Cone{40, 60, 150, 120, 200, 20 * M_PI / 180}, 1.5, true);
}

TEST(SpotLightConicTest, FarEdgePastTheHorizon) {
  // Tilt about 60 degrees plus a 40-degree half angle: the far edge passes the horizon.
  const Vector2 light{100, 20}, target{100, 193};
  const SpotLightConic unclamped(199, 399, false, light, target, 100, 80, false, false, true, false);
  EXPECT_EQ(unclamped.ConicType(), SpotLightConic::kHyperbola);
  ExpectSpansMatch(unclamped, Cone{100, 20, 100, 100, 193, 40 * M_PI / 180}, 2.0, false);
  // The vertex of the branch lies where the near edge meets the plane.
  EXPECT_NEAR(unclamped.Centre().y + unclamped.HyperbolaAlong(), 20 + 100 * std::tan(20 * M_PI / 180), 0.5);
  // A light aimed sideways: lines before the light see only part of the branch.
  const SpotLightConic sideways(199, 399, false, Vector2{20, 200}, Vector2{190, 220}, 60, 70, false, false,
                                true, false);
  ASSERT_EQ(sideways.ConicType(), SpotLightConic::kHyperbola);
  ExpectSpansMatch(sideways, Cone{20, 200, 60, 190, 220, 35 * M_PI / 180}, 2.0, false);

  const SpotLightConic clamped(199, 399, false, light, target, 100, 80, false, false, false, false);
  EXPECT_EQ(clamped.ConicType(), SpotLightConic::kEllipse);
  // The far edge stops 0.01 rad below the horizon.
  EXPECT_NEAR(clamped.FarDistance(), std::tan(M_PI / 2 - 0.01) * 100 - clamped.PlaneDistance(), 1.0);
}

TEST(SpotLightConicTest, NearEdgeOnlyStopsAfterTheNearDistance) {
  const SpotLightConic conic(99, 99, false, Vector2{10, 10}, Vector2{50, 50}, 80, 30, false, false, true,
                             true);
  EXPECT_GT(conic.NearDistance(), 0);
  EXPECT_EQ(conic.ConicType(), SpotLightConic::kEllipse);
  EXPECT_EQ(conic.FarDistance(), 0);
  EXPECT_EQ(conic.SemiMajor(), 0);
  EXPECT_EQ(conic.LightDistance(), 0);
  for (int i = 0; i <= 99; ++i) {
    EXPECT_FALSE(conic.LineCovered(i));
    EXPECT_EQ(conic.LineStart(i), 0);
    EXPECT_EQ(conic.LineEnd(i), 0);
  }
}

// In field mode line i of the image is frame line 2i: the spans equal those of the
// full-frame conic on its even lines, for the ellipse and for the hyperbola's front test.
TEST(SpotLightConicTest, FieldLinesAreEvenFrameLines) {
  struct Case {
    Vector2 light, target;
    float height, cone;
    bool unclamped;
  } cases[] = {
      {{30, 60}, {70, 180}, 120, 50, false},
      {{50, 20}, {50, 193}, 100, 80, true},
      {{90, 150}, {10, 60}, 100, 70, true},
  };
  for (const Case& c : cases) {
    const SpotLightConic field(99, 299, true, c.light, c.target, c.height, c.cone, false, false, c.unclamped, false);
    const SpotLightConic frame(199, 299, false, Vector2{c.light.x * 2, c.light.y},
                               Vector2{c.target.x * 2, c.target.y}, c.height, c.cone, false, false,
                               c.unclamped, false);
    ASSERT_EQ(field.ConicType(), frame.ConicType());
    int covered = 0;
    for (int i = 0; i <= 99; ++i) {
      ASSERT_EQ(field.LineCovered(i), frame.LineCovered(2 * i)) << "line " << i;
      if (!field.LineCovered(i)) continue;
      ++covered;
      EXPECT_EQ(field.LineStart(i), frame.LineStart(2 * i)) << "line " << i;
      EXPECT_EQ(field.LineEnd(i), frame.LineEnd(2 * i)) << "line " << i;
    }
    EXPECT_GT(covered, 0);
  }
}

TEST(SpotLightConicTest, SpansAreClippedToTheImage) {
  // A footprint hanging over the left edge, and one wholly right of the width.
  const SpotLightConic left(99, 99, false, Vector2{50, 0}, Vector2{50, 0}, 100, 60, false, false, false, false);
  for (int i = 0; i <= 99; ++i) {
    if (!left.LineCovered(i)) continue;
    EXPECT_EQ(left.LineStart(i), 0) << i;
    EXPECT_LE(left.LineEnd(i), 58) << i;
  }
  EXPECT_TRUE(left.LineCovered(50));
  const SpotLightConic right(99, 99, false, Vector2{50, 400}, Vector2{50, 400}, 100, 60, false, false, false,
                             false);
  for (int i = 0; i <= 99; ++i) EXPECT_FALSE(right.LineCovered(i)) << i;
  const SpotLightConic wide(99, 99, false, Vector2{50, 50}, Vector2{50, 50}, 100, 150, false, false, false, false);
  EXPECT_EQ(wide.LineStart(50), 0);
  EXPECT_EQ(wide.LineEnd(50), 99);
}

// Degenerate cones and coordinates that are not numbers cover no line, and every line's
// span is defined (zero) rather than left from before.
TEST(SpotLightConicTest, DegenerateConesCoverNothing) {
  struct Case {
    Vector2 light, target;
    float height, cone;
    bool unclamped;
  } cases[] = {
      {{50, 50}, {50, 50}, 100, 0, false},
      {{20, 30}, {60, 70}, 100, 0, false},
      {{50, 50}, {kNaN, 50}, 100, 60, false},
      {{kNaN, kNaN}, {50, 50}, 100, 60, false},
      {{50, 50}, {50, 50}, 0, 60, false},
      {{50, 50}, {50, 50}, kNaN, 60, false},
      {{50, 50}, {50, 50}, 100, kNaN, false},
      {{50, 50}, {60, 60}, 100, 0, true},
  };
  for (const Case& c : cases) {
    const SpotLightConic conic(99, 99, false, c.light, c.target, c.height, c.cone, false, false, c.unclamped,
                               false);
    for (int i = 0; i <= 99; ++i) {
      EXPECT_FALSE(conic.LineCovered(i)) << "line " << i << " cone " << c.cone << " height " << c.height;
      EXPECT_EQ(conic.LineStart(i), 0);
      EXPECT_EQ(conic.LineEnd(i), 0);
    }
  }
}

class MovableConic : public SpotLightConic {
 public:
  using SpotLightConic::SpotLightConic;
  void MoveCentre(Vector2 centre) { mCentre = centre; }
};

TEST(SpotLightConicTest, RebuildingClearsLinesNoLongerCovered) {
  MovableConic conic(99, 99, false, Vector2{50, 50}, Vector2{50, 50}, 100, 60, false, false, false, false);
  ASSERT_TRUE(conic.LineCovered(50));
  conic.MoveCentre(Vector2{5000, 5000});
  conic.MakeLineBounds();
  for (int i = 0; i <= 99; ++i) {
    EXPECT_FALSE(conic.LineCovered(i)) << i;
    EXPECT_EQ(conic.LineStart(i), 0) << i;
    EXPECT_EQ(conic.LineEnd(i), 0) << i;
  }
}

TEST(SpotLightConicTest, SkippedLineBoundsAndNegativeLines) {
  const SpotLightConic skipped(49, 49, false, Vector2{25, 25}, Vector2{25, 25}, 50, 60, true, false, false, false);
  for (int i = 0; i <= 49; ++i) EXPECT_FALSE(skipped.LineCovered(i));
  EXPECT_GT(skipped.SemiMajor(), 0);
  const SpotLightConic none(-5, 49, false, Vector2{25, 25}, Vector2{25, 25}, 50, 60, false, false, false, false);
  EXPECT_EQ(none.Lines(), -5);
}

TEST(SpotLightConicTest, DirectionAndUnitVector) {
  const SpotLightConic conic(10, 10, false, Vector2{0, 0}, Vector2{30, 40}, 120, 30, false, false, false, false);
  EXPECT_NEAR(conic.Direction(), std::atan2(30.0, 40.0), 1e-6);
  EXPECT_NEAR(conic.DirectionDegrees(), std::atan2(30.0, 40.0) * 180 / M_PI, 1e-4);
  EXPECT_EQ(conic.DirectionDegrees24(), static_cast<int>(conic.DirectionDegrees() * 256));
  EXPECT_FLOAT_EQ(conic.PlaneDistance(), 50);
  EXPECT_FLOAT_EQ(conic.LightDistance(), 130);
  EXPECT_FLOAT_EQ(conic.UnitVectorToLight().x, -40.0f / 130);
  EXPECT_FLOAT_EQ(conic.UnitVectorToLight().y, -30.0f / 130);
  EXPECT_FLOAT_EQ(conic.UnitVectorToLight().z, 120.0f / 130);
  EXPECT_NEAR(conic.Tilt(), std::atan2(50.0, 120.0), 1e-6);
  EXPECT_NEAR(conic.TiltDegreesFixed(), std::atan2(50.0, 120.0) * 180 / M_PI * 65536, 64);
  EXPECT_NEAR(conic.SinDirection(), 0.6, 1e-4);
  EXPECT_NEAR(conic.CosDirection(), 0.8, 1e-4);
}

}  // namespace
