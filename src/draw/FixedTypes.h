// The number records of the vector path code: 16.16 Fixed pixel coordinates and Fixed
// radians, 2.30 Fract parameters and unit directions.
#pragma once

#include "aesdk/mac_types.h"
#include "compat/FixMath.h"

struct FixedPoint {
  Fixed x;
  Fixed y;
  friend constexpr bool operator==(const FixedPoint&, const FixedPoint&) = default;
};

// left and top are the minima.
struct FixedRect {
  Fixed left;
  Fixed top;
  Fixed right;
  Fixed bottom;
  friend constexpr bool operator==(const FixedRect&, const FixedRect&) = default;
};

// angle measured as atan2(y, x), in Fixed radians.
struct FixedPolar {
  Fixed radius;
  Fixed angle;
  friend constexpr bool operator==(const FixedPolar&, const FixedPolar&) = default;
};

struct FractPoint {
  Fract x;
  Fract y;
  friend constexpr bool operator==(const FractPoint&, const FractPoint&) = default;
};

struct FixedLine {
  FixedPoint start;
  FixedPoint end;
};

// A quadratic Bezier: start, control, end.
struct FixedCurve {
  FixedPoint p0;
  FixedPoint p1;
  FixedPoint p2;
};

// A cubic Bezier: start, two controls, end.
struct TCubic {
  FixedPoint p0;
  FixedPoint p1;
  FixedPoint p2;
  FixedPoint p3;
};

// One segment of a contour walk: a line uses p0 and p1, a quadratic p0, p1 (control) and p2,
// a cubic all four.
struct FixedSegment {
  FixedPoint p0;
  FixedPoint p1;
  FixedPoint p2;
  FixedPoint p3;
};

// What a contour walk hands out.
enum ESegmentKind : int32_t { kLineSegment = 0, kQuadraticSegment = 2, kCubicSegment = 3 };
