// One edge test of the lateral model and its query.
#pragma once

#include <cmath>

#include "filters/spots/spottatter/LateralSpotTypes.h"

namespace SpotTatterFilterNS {

// The edge from g to h; flip reverses it, so that the inner side of every edge of an outline
// gets e ≥ 0.
inline ig2euLateralEdgeTest_s MakeEdgeTest(LateralPoint g, LateralPoint h, bool flip) {
  float dx = h.x - g.x, dy = h.y - g.y;
  if (flip) dx = -dx, dy = -dy;
  const float length = std::sqrt(dx * dx + dy * dy) + 1e-6f;
  ig2euLateralEdgeTest_s test;
  test.b = dx / length;
  test.a = -dy / length;
  const float tg = g.x * test.b - g.y * test.a;
  const float th = h.x * test.b - h.y * test.a;
  test.tmin = tg < th ? tg : th;
  test.tmax = tg < th ? th : tg;
  test.c = g.y * test.b + g.x * test.a;
  return test;
}

// A point against one edge: the unsigned distance to the edge segment, the signed
// perpendicular distance e, and the lateral coordinates from the start and to the end.
// Beyond an end the lateral position is the excess past that end, not the projection.
struct EdgeAnswer {
  float distance;
  float e;
  float fromStart;
  float toEnd;
};

inline EdgeAnswer QueryEdge(const ig2euLateralEdgeTest_s& test, float x, float y) {
  const float t = test.b * x - test.a * y;
  const float e = test.b * y + test.a * x - test.c;
  float distance, u;
  if (t < test.tmin) {
    u = test.tmin - t;
    distance = std::sqrt(u * u + e * e);
  } else if (t > test.tmax) {
    u = t - test.tmax;
    distance = std::sqrt(u * u + e * e);
  } else {
    distance = std::fabs(e);
    u = t;
  }
  return EdgeAnswer{distance, e, u - test.tmin, test.tmax - u};
}

// The nearest of the candidates in the order given; a later one wins only when strictly nearer.
inline const EdgeAnswer& Nearer(const EdgeAnswer& best, const EdgeAnswer& next) {
  return next.distance < best.distance ? next : best;
}

}  // namespace SpotTatterFilterNS
