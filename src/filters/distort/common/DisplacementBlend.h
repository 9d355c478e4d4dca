// The undistort blend: the chooser's weight raises the undistort fraction, and the fraction
// moves a mapped point back toward the pixel's own position.
#pragma once

#include <cmath>

namespace distort {

// t + (1 - t)(1 - w), formed in double and kept in single precision.
inline float RaiseFraction(float t, float w) {
  const double td = t;
  return static_cast<float>(td + (1.0 - td) * (1.0 - static_cast<double>(w)));
}

// The fraction t raised by the chooser's weight w, t itself at full weight.
inline float WeightedFraction(float t, float w) { return w == 1.0f ? t : RaiseFraction(t, w); }

// The same formed in single precision, for renderers whose arithmetic stays in floats.
inline float RaiseFractionSingle(float t, float w) { return t + (1.0f - t) * (1.0f - w); }

// The mapped point m moved toward the pixel's own position p by the fraction t: t 0 keeps m,
// t 1 takes p.
inline float BlendToward(float m, float p, float t) {
  if (t == 0.0f) return m;
  if (t == 1.0f) return p;
  return m + (p - m) * t;
}

// A displacement scaled by (1 - t), with t 0 and 1 exact.
inline float ScaleDisplacement(float d, float t) {
  if (t == 0.0f) return d;
  if (t == 1.0f) return 0.0f;
  return d * (1.0f - t);
}

// The half-size of a sampling box that grows with a (blended) displacement, at most `limit`.
inline float GrowingBoxHalfSize(float displacement, float scale, float limit) {
  const float half = std::fabs(displacement) * scale + 0.5f;
  return half < limit ? half : limit;
}

// A box half-size moved toward one source pixel (0.5) by the undistort fraction t, formed in
// double: t 1 or more gives 0.5, t 0 or less keeps it.
inline float BlendBoxHalfSize(float half, float t) {
  if (t >= 1.0f) return 0.5f;
  if (t <= 0.0f) return half;
  return static_cast<float>(0.5 + (static_cast<double>(half) - 0.5) * (1.0 - static_cast<double>(t)));
}

}  // namespace distort
