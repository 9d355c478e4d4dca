#pragma once

// Easing curves that shape the progress of transitions and gradients.

#include "platform/math/Geometry.h"

// y(t) = k0 + k1·t + k2·t² + k3·t³ over t in 0..1 with y(0) = 0, y(1) = 1 and end slopes set
// by the ease amounts: 1 flattens that end, 0 leaves slope 1, negative amounts steepen it.
// Callers evaluate the polynomial themselves.
struct EaseInOutCubic {
  EaseInOutCubic(float easeIn, float easeOut);

  float k0 = 0.0f;
  float k1 = 0.0f;
  float k2 = 0.0f;
  float k3 = 0.0f;
};

// A cubic Bezier ease from (0, 0) to (1, 1) with flat holds at the start and the end.
struct EaseInOutBezierWithHolds {
  EaseInOutBezierWithHolds(float easeIn, float easeOut, float holdStart, float holdEnd);

  // Maps a percentage 0..100 to a percentage 0..100: 0 up to the start hold, 100 from the
  // end hold on, the eased span in between. A percentage that is not a number gives 0.
  float RemapWithHolds(float percentage) const;

  Vector2 P0, P1, P2, P3;
  float holdStart = 0.0f;
  float holdEnd = 1.0f;
};
