/*
 * Combines two weights by a numbered mode, one value at a time, and ApplyChannelLine repeats it
 * along a row. A mode without a case of its own, such as 0, takes the larger value.
 */
#pragma once

#include <algorithm>
#include <cmath>

// How two weight maps combine (a the first map's value, b the second's).
enum AlphaApplyMode : int {
  kAlphaApplyMinimum = 5,
  kAlphaApplyMultiply = 6,
  kAlphaApplyScreen = 7,
  kAlphaApplyDifference = 8,
  kAlphaApplyBoostMultiply = 9,
  kAlphaApplyBoostScreen = 10,
  kAlphaApplyAdd = 11,
  kAlphaApplyOverlay = 12,
  kAlphaApplySoftLight = 13,
  kAlphaApplyHardLight = 14,
  kAlphaApplyInside = 18,
};

inline float ApplyChannelValue(float a, float b, int mode) {
  switch (mode) {
    case kAlphaApplyMinimum: return std::min(a, b);
    case kAlphaApplyMultiply: return a * b;
    case kAlphaApplyScreen: return 1 - (1 - a) * (1 - b);
    case kAlphaApplyDifference: return std::fabs(a - b);
    case kAlphaApplyBoostMultiply: return std::min(4 * a * b, 1.0f);
    // Screen with the product of the complements doubled, cut at 0: a = b = 0.5 gives t = 0.5 and
    // result 0.5, while a = b = 0.2 gives t = 1.28 and result 0.
    case kAlphaApplyBoostScreen: {
      const float t = 2 * (1 - a) * (1 - b);
      return t > 1 ? 0.0f : 1 - t;
    }
    case kAlphaApplyAdd: return std::min(a + b, 1.0f);
    // Both branches give a at b = 0.5, so there is no jump where they meet.
    case kAlphaApplyOverlay: return b < 0.5f ? 2 * a * b : 1 - 2 * (1 - a) * (1 - b);
    // Limited from below alone: a = 1 with b = 0.5 gives 1.25.
    case kAlphaApplySoftLight: return std::max(b + b * (1 - b) + (a - 0.5f), 0.0f);
    case kAlphaApplyHardLight:
      return std::min(a > 1 ? b - 2 * (a - 0.5f) * (1 - (1 - a) * (1 - b) - b) : b + 2 * (0.5f - a) * (a * b - b),
                      1.0f);
    case kAlphaApplyInside: return b != 0 ? a : 0.0f;
    default: return std::max(a, b);
  }
}

// out[i] = first[i] combined with second[i]; out may be second.
inline void ApplyChannelLine(const float* first, const float* second, float* out, int count, int mode) {
  for (int i = 0; i < count; ++i) out[i] = ApplyChannelValue(first[i], second[i], mode);
}
