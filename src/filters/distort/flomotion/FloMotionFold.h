// The mirrored wrap of Flo Motion's sample points.
#pragma once

#include <cmath>

namespace flomotion {

// Folds p into the mirrored repetition of [0, period], shifted by `offset` inside it, every
// other copy reversed about `last`. The copy's number is kept as a whole float, so a far
// point, an infinite one or one that is not a number never converts to an integer. A period
// of 0 or less (a layer no wider than the box) leaves the point as it is.
inline float Fold(float p, float period, float offset, float last) {
  if (!(period > 0.0f)) return p;
  const float q = p / period;
  float n = std::trunc(q);
  if (q < 0.0f && q != n) n = std::trunc(q - 1.0f);
  p -= n * period;
  if (p < 0.0f) {
    p += period;
    n -= 1.0f;
  }
  p += offset;
  const float half = n * 0.5f;
  if (half != std::trunc(half)) p = last - p;
  return p;
}

}  // namespace flomotion
