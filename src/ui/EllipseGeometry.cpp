/*
 * Intersects centre rays with an ellipse and, by sampling such rays at varying angles, searches
 * for the outline point nearest to a given point.
 */
#include "ui/EllipseGeometry.h"

#include <cmath>

namespace {

constexpr int kSearchRounds = 14;

float SignOf(float component) { return component >= 0.0f ? 1.0f : -1.0f; }

float DistanceToCandidate(float a, float b, Vector2 p, float t) {
  const Vector2 q = EllipseIntersect(Vector2{std::sin(t), std::cos(t)}, a, b);
  return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

Vector2 EllipseIntersect(Vector2 d, float a, float b) {
  const float dy = d.x, dx = d.y;
  // A mirrored view can hand in negative half-axes; the ellipse is the same.
  a = std::fabs(a);
  b = std::fabs(b);
  // Keeps the slope finite: a near-vertical ray, or a zero direction, returns the vertical tip.
  if (std::fabs(dx) <= 0.01f || a == 0.0f) return {SignOf(dy) * b, 0.0f};
  // A flat ellipse is its horizontal axis: every ray off the vertical ends at a tip.
  if (b == 0.0f) return {0.0f, SignOf(dx) * a};
  const float slope = dy / dx;
  const float x = std::sqrt(1.0f / (1.0f / (a * a) + slope * slope / (b * b)));
  const float y2 = b * b * (1.0f - x * x / (a * a));
  // Rounding can leave y2 slightly below zero near a horizontal tip, where the root would give
  // NaN.
  const float y = y2 > 0.0f ? std::sqrt(y2) : 0.0f;
  return {SignOf(dy) * y, SignOf(dx) * x};
}

void FindDistanceToEllipseRecursiveApprox(float a, float b, Vector2 p, float& angle, float& step, float& best,
                                          int& iteration) {
  // A call that starts with a non-zero iteration must bring a valid best. Angle 0 is the positive
  // horizontal tip.
  if (iteration == 0) best = DistanceToCandidate(a, b, p, angle);
  while (iteration < kSearchRounds) {
    bool improved = false;
    if (const float d = DistanceToCandidate(a, b, p, angle - step); d < best) {
      angle -= step;
      best = d;
      improved = true;
    }
    if (const float d = DistanceToCandidate(a, b, p, angle + step); d < best) {
      angle += step;
      best = d;
      improved = true;
    }
    ++iteration;
    // Only a round that fails on both sides refines the step, so a start far away spends rounds
    // walking first.
    if (!improved) step *= 0.5f;
  }
}
