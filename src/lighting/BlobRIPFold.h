// Where the refraction shader reads its source: the sampling box's margin and the span a
// displaced position folds into, and the fold itself, which mirrors the position at the borders.
#pragma once

#include <cmath>

#include "platform/math/Saturate.h"

namespace blobrip {

// Margins are limited so that a wild slope keeps the sampling box small.
inline constexpr float kLargestMargin = 64.0f;

// Where a pixel reads after the fold, with the sampling box's margins.
struct SamplePlace {
  double x, y;
  float marginX, marginY;
};

// One axis of a sample: the margin kept from either border and the span positions fold into.
struct SampleAxis {
  float margin;
  float span;
};

// With area sampling the margin is a quarter of the offset (at most 64) and the span what is
// left of the last index; nearest sampling folds into size − 2 with no margin.
inline SampleAxis AxisOf(bool areaSample, float offset, int size) {
  const float last = float(size - 1);
  if (!areaSample) return {0.0f, float(size) - 2.0f};
  const float quarter = std::fabs(offset) * 0.25f;
  const float margin = quarter < kLargestMargin ? quarter : kLargestMargin;
  return {margin, last - 2.0f * margin};
}

// An offset that is not finite (a NaN or infinite slope, or refraction) moves nothing.
inline float FiniteOffset(float offset) { return std::isfinite(offset) ? offset : 0.0f; }

// u = pixel + offset brought into [0, span] by whole spans (a position equal to the span stays),
// shifted by the margin and mirrored to last − position when it crossed an odd number of spans.
// Floor division makes a huge offset as cheap as a small one; the parity is taken in floating
// point because the span count may be far beyond any integer type. span must be at least 1.
inline double Fold(float u, float span, float margin, float last) {
  double v = u, k = 0.0;
  if (!std::isfinite(v)) v = 0.0;
  if (v > span) {
    k = std::ceil(v / span) - 1.0;
    v -= k * double(span);
  } else if (v < 0.0) {
    k = std::floor(v / span);
    v -= k * double(span);
  }
  // Rounding of a huge quotient can leave the remainder just outside the span.
  v = v < 0.0 ? 0.0 : v > span ? double(span) : v;
  const double p = v + double(margin);
  return k != 0.0 && std::fmod(k, 2.0) != 0.0 ? double(last) - p : p;
}

// Half away from zero; positions already lie in the fold's range, the limit only guards.
inline int NearestIndex(double p) {
  return TruncateToInt32(p >= 0.0 ? p + 0.5 : p - 0.5);
}

}  // namespace blobrip
