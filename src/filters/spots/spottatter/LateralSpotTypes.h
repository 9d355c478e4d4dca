// The records of Rode Zadodo's distance model: the canonical outline and the per-edge tests
// built from it.
#pragma once

#include <cstdint>

namespace SpotTatterFilterNS {

// Definition types.
inline constexpr int32_t kLateralTriangle = 0;
inline constexpr int32_t kLateralQuad = 1;
inline constexpr int32_t kLateralEllipse = 2;

// Quadrilateral kinds.
inline constexpr int32_t kQuadConvex = 1;
inline constexpr int32_t kQuadConcave = 2;
inline constexpr int32_t kQuadCrossed = 3;

struct LateralPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// A triangle uses the first three points, a quadrilateral all four; an ellipse holds its
// centre, a point on its first axis and a point on its second.
struct ig2euLateralSpotDefinition_s {
  int32_t mType = -1;
  LateralPoint mPoint[4];
};

// One edge from G to H: for a point (x, y) the projection along the edge is b·x − a·y and the
// signed perpendicular distance b·y + a·x − c, positive on the inner side.
struct ig2euLateralEdgeTest_s {
  float a = 0.0f;
  float b = 0.0f;
  float tmin = 0.0f;
  float tmax = 0.0f;
  float c = 0.0f;
};

// The ellipse frame: rotation into the major axis, the second semi-axis (its sign reverses the
// arc direction) and the major semi-axis.
struct ig2euLateralEdgeTestEllipse_s {
  float mSin = 0.0f;
  float mCos = 1.0f;
  float mB = 0.0f;
  float mA = 0.0f;
};

// Arc length from parameter angle −π in steps of π/50: entry 100 is the whole perimeter.
inline constexpr int32_t kArcTableSize = 101;

}  // namespace SpotTatterFilterNS
