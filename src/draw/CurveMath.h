// Quadratic Bezier curves in Fixed coordinates: evaluation, splitting, monotone pieces,
// lengths, parameters at arc lengths, normals, flatness, nearest points and sign changes.
// Parameters t are Fract in [0, 1]. Sums and differences of coordinates are formed in 64 bits,
// so curves anywhere in the Fixed range give the results their 32-bit forms give for small ones.
#pragma once

#include <cstdint>

#include "draw/FixedTypes.h"

class CurveMath {
 public:
  // One coordinate at t, by repeated interpolation of the values a, b (control), c.
  static Fixed EvaluateCurve(Fract t, Fixed a, Fixed b, Fixed c);
  static void GetCurveAt(const FixedCurve& curve, Fract t, FixedPoint* point);

  // De Casteljau split at t: first = (p0, q0, m), second = (m, q1, p2).
  static void SplitCurve(FixedCurve* first, FixedCurve* second, FixedPoint p0, FixedPoint p1, FixedPoint p2, Fract t);
  // The count + 1 pieces between the increasing parameters t[0..count−1].
  static void SplitCurve(const FixedCurve& curve, int32_t count, const Fract* parameters, FixedCurve* pieces);

  // Whether the coordinate a, b, c has an interior extremum; its parameter goes to `t`.
  static bool HasInflection(Fract* t, Fixed a, Fixed b, Fixed c);
  // Cuts the curve into 1 to 3 pieces monotone in x and y; returns how many.
  static int32_t RemoveInflections(const FixedCurve& curve, FixedCurve* pieces);

  // Arc length in pixels, by the trapezoid rule over 32 equal steps.
  static double GetCurveLength(const FixedCurve& curve);
  static double GetLineLength(const FixedLine& line);
  // The parameters at the arc lengths `distances` (pixels) from p0, or, with null distances,
  // at the `count` points that cut the curve into count + 1 equal lengths. Distances beyond
  // the curve leave their outputs unwritten.
  static void GetParameterAt(const FixedCurve& curve, int32_t count, const double* distances, Fract* parameters);
  // Unit normals (left of the direction of travel) at the given parameters, or at 0, h, 2h...
  // with h = 1 / (count + 1) when `parameters` is null.
  static void GetCurveTangent(const FixedCurve& curve, int32_t count, const Fract* parameters, FractPoint* normals);

  // False when the curve is flat; a control on or beyond an axis-parallel chord is moved to p2.
  static bool CheckCurve(FixedCurve* curve);
  // The parameter of the point of the line nearest `point`; `offset` receives that point
  // minus `point`.
  static Fract DistanceToLine(const FixedLine& line, FixedPoint point, FixedPoint* offset);
  // The bounding box of two points; false when they are equal.
  static bool RectangleFromLine(FixedRect* rect, FixedPoint a, FixedPoint b);
  // Where the quadratic with values a (t = 0), b (control), c (t = 1) changes sign.
  static Fract FindOneQRoot(Fixed a, Fixed b, Fixed c);
};
