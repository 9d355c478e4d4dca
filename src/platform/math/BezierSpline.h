#pragma once

// A cubic Bezier span in the plane with its vertical intercept. Header-only and free of
// pixel types, so depth-independent code (the easing curves) can use it.

#include "platform/math/CubicRoots.h"
#include "platform/math/Geometry.h"

class BezierSpline {
 public:
  BezierSpline(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3)
      : mP{p0, p1, p2, p3} {}

  // Finds a point of the span whose y equals value, with the curve parameter in [low, high],
  // and stores its x in result. With checkRange the first root whose x also lies in
  // [low, high] is taken. Returns false (result untouched) when there is none.
  bool InterceptVerticalD(double value, double& result, double low, double high,
                          bool checkRange) const {
    const double y0 = mP[0].y, y1 = mP[1].y, y2 = mP[2].y, y3 = mP[3].y;
    const double coefficients[4] = {y0 - value, 3.0 * (y1 - y0), 3.0 * y0 - 6.0 * y1 + 3.0 * y2,
                                    -y0 + 3.0 * y1 - 3.0 * y2 + y3};
    double roots[3];
    const int count = PolyMath::FindCubicRootsBisection(coefficients, roots, low, high);
    for (int i = 0; i < count; ++i) {
      const double x = XAt(roots[i]);
      if (!checkRange || (low <= x && x <= high)) {
        result = x;
        return true;
      }
    }
    return false;
  }

  double XAt(double t) const {
    const double s = 1.0 - t;
    return s * s * s * mP[0].x + 3.0 * t * s * s * mP[1].x + 3.0 * t * t * s * mP[2].x +
           t * t * t * mP[3].x;
  }

  const Vector2& Point(int i) const { return mP[i]; }

 private:
  Vector2 mP[4];
};
