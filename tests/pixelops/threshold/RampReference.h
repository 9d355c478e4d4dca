// The threshold ramp written out branch by branch, for the float rows' bit-for-bit tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// The ramp with its edges as ThresholdRamp::Make places them, each branch written out.
inline float DirectRamp(float m, float level, float softness, bool constrain, bool invert) {
  float high = level + softness * 0.5f, low = level - softness * 0.5f;
  if (constrain && high > 1.0f) high = 1.0f, low = 2.0f * level - 1.0f;
  else if (constrain && low < 0.0f) low = 0.0f, high = 2.0f * level;
  const bool narrow = high - low < 0.0001f;
  float t;
  if (narrow && high < 0.0001f) t = 1.0f;
  else if (m <= low) t = std::min(m, 0.0f);
  else if (m >= high) t = std::max(m, 1.0f);
  else t = (m - low) * (narrow ? 1.0f : 1.0f / (high - low));
  return invert ? 1.0f - t : t;
}

inline uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
