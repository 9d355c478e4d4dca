// The spot filters' guard against values from a damaged project: a slider's value held to its
// valid range, a value that is not a number read as the default; and the spot's own sizes
// limited the same way once SpotShape has read them.
#pragma once

#include <cmath>

#include "ui/spot/SpotShape.h"

inline float SpotValid(float value, float low, float high, float fallback) {
  if (std::isnan(value)) return fallback;
  return value < low ? low : (value > high ? high : value);
}

// "Border Width" and "Corner Rounding" both run 0 .. 1000.
inline void LimitSpotSizes(SpotShape& shape, float borderDefault, float roundingDefault) {
  shape.mBorderWidth = SpotValid(shape.mBorderWidth, 0.0f, 1000.0f, borderDefault);
  shape.mCornerRounding = SpotValid(shape.mCornerRounding, 0.0f, 1000.0f, roundingDefault);
}
