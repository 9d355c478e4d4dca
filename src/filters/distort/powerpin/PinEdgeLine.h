// One edge of the pinned quadrilateral as a line a x + b y + c = 0, (a, b) of unit length
// until the centre scaling stretches it. The flag turns the sign so that the distance is
// negative inside the quadrilateral whichever way the pins turn.
#pragma once

#include <cstdint>

struct PinPoint {
  double x = 0.0, y = 0.0;
};

// The point of the quadrilateral that shows the layer's centre: the centroid blended toward
// the diagonals' intersection by `perspective` (above 0), both coordinates truncated. Parallel
// diagonals have no intersection and keep the centroid.
PinPoint PinCentre(const PinPoint& tl, const PinPoint& tr, const PinPoint& bl, const PinPoint& br, float perspective);

struct PinEdgeLine {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  int16_t f = 0;

  // The line from p to q (a zero length counts as 0.0001), flag 0.
  static PinEdgeLine Through(const PinPoint& p, const PinPoint& q);

  float Distance(float x, float y) const { return static_cast<float>(1 - 2 * f) * (a * x + b * y + c); }
  void Scale(float s) {
    a *= s;
    b *= s;
    c *= s;
  }
};
