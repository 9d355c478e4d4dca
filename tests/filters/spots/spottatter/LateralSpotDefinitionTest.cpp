/*
 * Checks how spot handles, an offset, an angle and an anchor turn into a lateral outline: a type
 * plus three or four points. The tests go through one helper that calls the constructor, and
 * compare the points by index with values worked out by hand, so the starting corner and the
 * winding count as much as the positions. The first tests cover the choice of type, above all for
 * coincident and collinear handles; the later ones cover the offset and the rotation. Concave
 * outlines have no hand-worked points here: their moved corners are measured against the unmoved
 * polygon with the double-precision reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "filters/spots/spottatter/LateralReference.h"
#include "filters/spots/spottatter/SpotShapeLateral.h"
#include "ui/spot/SpotShapeTypes.h"

using namespace SpotTatterFilterNS;

namespace {

struct P {
  float x, y;
};

// Missing handles are padded with (0, 0), on a copy, so a caller may list just the ones its shape
// needs. The fourth handle can still change a triangle or an ellipse when it is collinear with P3
// and P1, so a case of those shapes should spell it out rather than lean on the padding.
ig2euLateralSpotDefinition_s Define(int shape, std::vector<P> p, float offset = 0.0f,
                                    float angle = 0.0f, int anchor = kRotateAboutCenter) {
  p.resize(4, P{0.0f, 0.0f});
  ig2euLateralSpotDefinition_s d;
  SpotShapeLateral::LateralSpotDefinitionConstructor(offset, shape, p[0].x, p[0].y, p[1].x, p[1].y,
                                                     p[2].x, p[2].y, p[3].x, p[3].y, angle, anchor,
                                                     &d);
  return d;
}

// A triangle has three corners, and an ellipse is held as three points too: its centre and the
// ends of its two radii.
int Count(const ig2euLateralSpotDefinition_s& d) { return d.mType == kLateralQuad ? 4 : 3; }

// The size check must come first, since the loop indexes both lists by the expected count. A
// failed ASSERT leaves just this helper; the calling test goes on.
void ExpectPoints(const ig2euLateralSpotDefinition_s& d, const std::vector<P>& expected,
                  float tolerance, const char* name) {
  ASSERT_EQ(int(expected.size()), Count(d)) << name;
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_NEAR(d.mPoint[k].x, expected[k].x, tolerance) << name << " point " << k;
    EXPECT_NEAR(d.mPoint[k].y, expected[k].y, tolerance) << name << " point " << k;
  }
}

// The thin rectangle a line from a to b becomes: ±0.01 across it.
std::vector<P> ThinRect(P a, P b) {
  // From (10, 10) to (50, 10) the angle is 0, so nx = 0 and ny = -0.01, giving (10, 9.99), (10,
  // 10.01), (50, 10.01), (50, 9.99). The sides lie 0.02 apart, far more than the 1e-5 tolerance of
  // the callers, so swapped sides would fail.
  const double t = std::atan2(b.y - a.y, b.x - a.x);
  const float nx = float(0.01 * std::sin(t)), ny = float(-0.01 * std::cos(t));
  return {{a.x + nx, a.y + ny}, {a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}};
}

}  // namespace

TEST(LateralSpotDefinition, ShapesBecomeCanonicalOutlines) {
  struct Case {
    const char* name;
    int shape;
    std::vector<P> in;
    int type;
    std::vector<P> out;
  };
  // Handles a shape ignores hold stray values such as (999, -7), so a result that leaned on them
  // would show. The parallelogram's fourth corner is P1 + P3 - P2 = (20, 50). Coincidence is
  // exact: one ulp between P1 and P2 still gives a triangle, while equal handles collapse it to a
  // thin quad, or to an ellipse of radius 0 when all three meet.
  const Case cases[] = {
      {"rectangle from opposite corners", kSpotRectangle, {{10, 10}, {30, 20}}, kLateralQuad,
       {{10, 10}, {10, 20}, {30, 20}, {30, 10}}},
      {"parallelogram ignores the fourth handle", kSpotParallelogram,
       {{0, 0}, {100, 0}, {120, 50}, {999, -7}}, kLateralQuad,
       {{0, 0}, {100, 0}, {120, 50}, {20, 50}}},
      {"circle of radius 0", kSpotCircle, {{30, 40}, {30, 40}, {5, 5}, {9, 9}}, kLateralEllipse,
       {{30, 40}, {30, 40}, {30, 40}}},
      {"circle takes its second handle twice", kSpotCircle, {{30, 40}, {40, 40}, {5, 5}, {9, 9}},
       kLateralEllipse, {{30, 40}, {40, 40}, {40, 40}}},
      {"ellipse", kSpotEllipse, {{0, 0}, {50, 10}, {-5, 30}, {70, 70}}, kLateralEllipse,
       {{0, 0}, {50, 10}, {-5, 30}}},
      {"triangle, P1 on P2", kSpotTriangle, {{10, 10}, {10, 10}, {90, 40}, {3, 7}}, kLateralQuad,
       ThinRect({10, 10}, {90, 40})},
      {"triangle, P2 on P3", kSpotTriangle, {{10, 10}, {50, 10}, {50, 10}, {3, 7}}, kLateralQuad,
       ThinRect({10, 10}, {50, 10})},
      {"triangle, P1 on P3", kSpotTriangle, {{10, 10}, {50, 20}, {10, 10}, {3, 7}}, kLateralQuad,
       ThinRect({10, 10}, {50, 20})},
      {"triangle, all equal", kSpotTriangle, {{10, 10}, {10, 10}, {10, 10}, {3, 7}},
       kLateralEllipse, {{10, 10}, {10, 10}, {10, 10}}},
      {"triangle, fourth handle collinear with P3 and P1", kSpotTriangle,
       {{0, 0}, {100, 0}, {0, 100}, {0, 50}}, kLateralQuad, ThinRect({0, 0}, {100, 0})},
      {"triangle one ulp from degenerate", kSpotTriangle,
       {{10, 10}, {10, std::nextafter(10.0f, 11.0f)}, {90, 40}, {3, 7}}, kLateralTriangle,
       {{10, 10}, {10, std::nextafter(10.0f, 11.0f)}, {90, 40}}},
      {"quadrilateral, P2 in line between P1 and P3", kSpotQuadrilateral,
       {{0, 0}, {50, 0}, {100, 0}, {50, 80}}, kLateralTriangle, {{0, 0}, {100, 0}, {50, 80}}},
      {"quadrilateral, P3 in line between P2 and P4", kSpotQuadrilateral,
       {{0, 0}, {100, 0}, {100, 50}, {100, 100}}, kLateralTriangle, {{0, 0}, {100, 0}, {100, 100}}},
      {"quadrilateral, P1 in line between P4 and P2", kSpotQuadrilateral,
       {{0, 0}, {100, 0}, {30, 90}, {-100, 0}}, kLateralTriangle, {{-100, 0}, {100, 0}, {30, 90}}},
      {"quadrilateral, two collinear runs", kSpotQuadrilateral,
       {{0, 0}, {50, 0}, {100, 0}, {200, 0}}, kLateralQuad, ThinRect({0, 0}, {50, 0})},
      {"quadrilateral, P4 on P3", kSpotQuadrilateral, {{0, 0}, {100, 0}, {60, 100}, {60, 100}},
       kLateralTriangle, {{0, 0}, {100, 0}, {60, 100}}},
      {"quadrilateral, P1 on P2", kSpotQuadrilateral, {{0, 0}, {0, 0}, {100, 0}, {30, 100}},
       kLateralTriangle, {{0, 0}, {100, 0}, {30, 100}}},
      {"ellipse, fourth handle collinear with P3 and P1", kSpotEllipse,
       {{0, 0}, {50, 0}, {0, 30}, {0, 15}}, kLateralQuad, ThinRect({0, 0}, {50, 0})},
  };
  for (const Case& c : cases) {
    const ig2euLateralSpotDefinition_s d = Define(c.shape, c.in);
    EXPECT_EQ(d.mType, c.type) << c.name;
    // The type decides how many points are compared, so a wrong type is reported once and the rest
    // of the table still runs.
    if (d.mType == c.type) ExpectPoints(d, c.out, 1e-5f, c.name);
  }
}

// Dropping the middle of the run P3, P4, P1 must leave a triangle, not find the run again.
TEST(LateralSpotDefinition, QuadrilateralWithP4BetweenP3AndP1IsATriangle) {
  // The run wraps round the end of the handle list: (100, 100), (50, 50) and (0, 0) lie on one
  // diagonal, and the three remaining corners keep their order.
  const ig2euLateralSpotDefinition_s d =
      Define(kSpotQuadrilateral, {{0, 0}, {100, 0}, {100, 100}, {50, 50}});
  EXPECT_EQ(d.mType, kLateralTriangle);
  if (d.mType == kLateralTriangle) ExpectPoints(d, {{0, 0}, {100, 0}, {100, 100}}, 1e-5f, "P4 mid");
}

// A zero-length edge has no direction, so a horizontal edge next to it is no collinear run.
TEST(LateralSpotDefinition, StackedHandlesBesideAHorizontalEdgeKeepTheTriangle) {
  struct Case {
    const char* name;
    int shape;
    std::vector<P> in;
    std::vector<P> out;
  };
  // atan2(0, 0) is 0, the angle of an edge pointing towards +x. By angle alone, the empty edge
  // P3-P4 would therefore seem in line with P2-P3 in the first case and with P4-P1 in the second.
  const Case cases[] = {
      {"quadrilateral, P4 on P3 right of P2", kSpotQuadrilateral,
       {{0, 0}, {0, 100}, {100, 100}, {100, 100}}, {{0, 0}, {0, 100}, {100, 100}}},
      {"quadrilateral, P4 on P3 left of P1", kSpotQuadrilateral,
       {{100, 0}, {100, 100}, {0, 0}, {0, 0}}, {{100, 0}, {100, 100}, {0, 0}}},
      {"triangle, fourth handle on P3", kSpotTriangle, {{0, 0}, {0, 100}, {100, 100}, {100, 100}},
       {{0, 0}, {0, 100}, {100, 100}}},
  };
  for (const Case& c : cases) {
    const ig2euLateralSpotDefinition_s d = Define(c.shape, c.in);
    EXPECT_EQ(d.mType, kLateralTriangle) << c.name;
    if (d.mType == kLateralTriangle) ExpectPoints(d, c.out, 1e-5f, c.name);
  }
}

// The ellipse at the end has radii 40 and 20 and an offset of 8. One factor, (40 - 8) / 40 = 0.8,
// serves both, so the shorter radius becomes 16, not 12.
TEST(LateralSpotDefinition, OffsetMovesEveryEdgeAlongTheCornerBisectors) {
  // r = 10 / (cos 45° + 0.01) = 13.945 along the bisector, 9.861 across each edge, in either
  // winding.
  const float move = 9.861f;
  const std::vector<P> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const std::vector<P> reversed{{0, 100}, {100, 100}, {100, 0}, {0, 0}};
  ExpectPoints(Define(kSpotQuadrilateral, square, 10.0f),
               {{move, move}, {100 - move, move}, {100 - move, 100 - move}, {move, 100 - move}}, 1e-3f,
               "inward");
  ExpectPoints(Define(kSpotQuadrilateral, reversed, 10.0f),
               {{move, 100 - move}, {100 - move, 100 - move}, {100 - move, move}, {move, move}}, 1e-3f,
               "inward, other winding");
  ExpectPoints(Define(kSpotRectangle, {{0, 0}, {100, 100}}, -10.0f),
               {{-move, -move}, {-move, 100 + move}, {100 + move, 100 + move}, {100 + move, -move}},
               1e-3f, "outward");
  // A vertex moves off both its edges by offset·s/(s + 0.01), s the sine of half its angle.
  const ig2euLateralSpotDefinition_s t =
      Define(kSpotTriangle, {{0, 0}, {100, 0}, {0, 100}, {7, 3}}, 5.0f);
  // The corner at P1 is 90° and the one at P2 45°, so the half angles are 45° and 22.5°. With
  // offset 5 the edges move by about 4.93 at P1 and 4.87 at P2.
  const double right = std::sin(std::numbers::pi / 4), sharp = std::sin(std::numbers::pi / 8);
  EXPECT_NEAR(t.mPoint[0].x, 5 * right / (right + 0.01), 1e-3);
  EXPECT_NEAR(t.mPoint[0].y, 5 * right / (right + 0.01), 1e-3);
  EXPECT_NEAR(t.mPoint[1].y, 5 * sharp / (sharp + 0.01), 1e-3);
  // Distance of the moved P2 from the slanted edge x + y = 100; its y above is the distance from
  // the other edge beside it.
  EXPECT_NEAR((100 - t.mPoint[1].x - t.mPoint[1].y) / std::sqrt(2.0), 5 * sharp / (sharp + 0.01),
              1e-3);
  // The ellipse scales about its centre by (R − offset) / R.
  ExpectPoints(Define(kSpotEllipse, {{10, 10}, {50, 10}, {10, 30}, {77, 3}}, 8.0f),
               {{10, 10}, {42, 10}, {10, 26}}, 1e-4f, "ellipse");
}

// A quarter turn takes (x, y) relative to the anchor to (-y, x). About (50, 50), P1 goes from
// (-50, -50) to (50, -50), which is (100, 0). Points keep their index, so the turned square lists
// the same corners from a different start.
TEST(LateralSpotDefinition, SpotAngleTurnsAboutTheChosenAnchor) {
  const std::vector<P> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const float quarter = std::numbers::pi_v<float> / 2;
  ExpectPoints(Define(kSpotQuadrilateral, square, 0.0f, quarter, kRotateAboutCenter),
               {{100, 0}, {100, 100}, {0, 100}, {0, 0}}, 1e-4f, "about the centre");
  ExpectPoints(Define(kSpotQuadrilateral, square, 0.0f, quarter, kRotateAboutPoint3),
               {{200, 0}, {200, 100}, {100, 100}, {100, 0}}, 1e-4f, "about point 3");
  ExpectPoints(Define(kSpotTriangle, {{0, 0}, {90, 0}, {0, 90}, {7, 3}}, 0.0f, quarter,
                      kRotateAboutCenter),
               {{60, 0}, {60, 90}, {-30, 0}}, 1e-3f, "triangle about its centroid");
  // The ellipse turns about its centre for "Center" and about the handle for the others.
  ExpectPoints(Define(kSpotEllipse, {{10, 10}, {50, 10}, {10, 30}, {0, 0}}, 0.0f, quarter,
                      kRotateAboutCenter),
               {{10, 10}, {10, 50}, {-10, 10}}, 1e-4f, "ellipse about its centre");
  ExpectPoints(Define(kSpotEllipse, {{10, 10}, {50, 10}, {10, 30}, {0, 0}}, 0.0f, quarter,
                      kRotateAboutPoint2),
               {{50, -30}, {50, 10}, {30, -30}}, 1e-4f, "ellipse about point 2");
}

// An angle of exactly 0 leaves the corners bit for bit; any other angle rotates them.
TEST(LateralSpotDefinition, AngleZeroSkipsTheRotation) {
  // The anchor P3 is far from P1 on purpose of precision: near 1000 a float steps by 2^-14, about
  // 0.00006, so 0.001 does not survive being taken relative to 1000 and back. Any pass through the
  // rotation thus leaves a trace.
  const std::vector<P> quad{{0.001f, 0.001f}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (float zero : {0.0f, -0.0f}) {
    const ig2euLateralSpotDefinition_s d = Define(kSpotQuadrilateral, quad, 0.0f, zero, kRotateAboutPoint3);
    EXPECT_EQ(d.mPoint[0].x, 0.001f);
    EXPECT_EQ(d.mPoint[0].y, 0.001f);
  }
  // The counterpart to the zero cases: an angle too small to turn anything still alters the corner
  // by rounding, which shows that the exact matches above come from skipping the rotation.
  const ig2euLateralSpotDefinition_s tiny = Define(kSpotQuadrilateral, quad, 0.0f, 1e-30f, kRotateAboutPoint3);
  EXPECT_NE(tiny.mPoint[0].x, 0.001f);
}

// A positive offset shrinks a concave outline and a negative one grows it, whichever corner is
// the reflex one: the reflex corner turns against the outline's winding.
TEST(LateralSpotDefinition, OffsetOfAConcaveOutlineFollowsItsWinding) {
  // One arrowhead in three listings. The first and third share a winding and the second runs the
  // other way, so neither a fixed corner nor a fixed turning direction can pass for the reflex
  // test.
  const std::vector<std::vector<P>> outlines = {
      {{0, 0}, {50, 40}, {100, 0}, {50, 100}},  // reflex at P2
      {{50, 100}, {100, 0}, {50, 40}, {0, 0}},  // reflex at P3
      {{50, 40}, {100, 0}, {50, 100}, {0, 0}},  // reflex at P1
  };
  for (const std::vector<P>& outline : outlines) {
    std::vector<lateralref::Point> reference;
    // The reference keeps the unmoved outline, so the side on which a moved corner lies tells
    // which way it went.
    for (const P& p : outline) reference.push_back({p.x, p.y});
    for (float offset : {4.0f, -4.0f}) {
      const ig2euLateralSpotDefinition_s d = Define(kSpotQuadrilateral, outline, offset);
      ASSERT_EQ(d.mType, kLateralQuad);
      for (int k = 0; k < 4; ++k) {
        const lateralref::Point moved{d.mPoint[k].x, d.mPoint[k].y};
        EXPECT_EQ(lateralref::Inside(moved, reference), offset > 0)
            << "offset " << offset << " corner " << k << " of the outline starting at " << outline[0].x
            << ", " << outline[0].y;
        // Moved inward, a corner keeps about the offset from the edges beside it.
        if (offset > 0) {
          // The tolerance is wide because of the reflex corner. It moves 4 / (0.781 + 0.01), about
          // 5.06, along its bisector, and the nearest outline point is then the old corner itself,
          // not an edge. The sharp tips come out a little under 4. Outward the tips are the ones
          // that land far off, about 17.8 away, so there the side alone is checked.
          EXPECT_NEAR(lateralref::SignedDistance(moved, reference), 4.0, 1.5) << "corner " << k;
        }
      }
    }
  }
}
