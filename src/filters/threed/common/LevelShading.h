// Brightening and darkening of a pixel's colour by a whole-number level out of 255, as the
// perspective renderers light their surfaces. The float form works on fractions; the integer
// forms keep their own fixed-point rules and saturate past a limit that each renderer names.
// The alpha always stays, and float channels beyond the range are left as they are.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/pixels/PixelTypes.h"

namespace levelshading {

// trunc(level) as an integer; NaN gives 0 and far levels are bounded before the conversion.
inline int WholeLevel(float level) {
  if (!(level > -65536.0f)) return level < 0.0f ? -65536 : 0;
  if (level > 65536.0f) return 65536;
  return int(level);
}

// Brightens toward white by n/255; n at most 1 leaves the pixel.
inline void Brighten(PixFloat& p, int n) {
  if (n <= 1) return;
  const float k = float(n) / 255.0f;
  for (float* c : {&p.red, &p.green, &p.blue}) {
    if (*c > 1.0f) continue;
    *c = k > 1.0f ? 1.0f : *c * (1.0f - k) + k;
  }
}

// Darkens toward black by k/255, whatever k; beyond 1 every channel not below 0 turns 0.
inline void Darken(PixFloat& p, int k) {
  const float s = float(k) / 255.0f;
  for (float* c : {&p.red, &p.green, &p.blue}) {
    if (s > 1.0f) {
      if (*c >= 0.0f) *c = 0.0f;
    } else if (*c > 0.0f) {
      *c = *c * (1.0f - s);
    }
  }
}

// 8-bit: n from 2 to `lastLevel` gives (n - 1) + (((256 - n) c) >> 8), above it white.
inline void Brighten(Pix32& p, int n, int lastLevel = 255) {
  if (n <= 1) return;
  for (uint8_t* c : {&p.red, &p.green, &p.blue})
    *c = n > lastLevel ? uint8_t(255) : uint8_t((n - 1) + (((256 - n) * int(*c)) >> 8));
}

// 8-bit: k from 2 to `lastLevel` gives (c (256 - k)) >> 8, above it black.
inline void Darken(Pix32& p, int k, int lastLevel = 255) {
  if (k <= 1) return;
  for (uint8_t* c : {&p.red, &p.green, &p.blue}) *c = k > lastLevel ? uint8_t(0) : uint8_t((int(*c) * (256 - k)) >> 8);
}

// 16-bit: the level in 128ths, N = 128 n. n from 2 to `lastLevel` gives
// (N - 1) + ((c (32768 - N)) >> 15), above it white. The default takes N up to 32768
// itself, which is what "N below 32641 or exactly 32768" amounts to for multiples of 128.
inline void Brighten(Pix64& p, int n, int lastLevel = 256) {
  if (n <= 1) return;
  const int64_t level = int64_t(n) * 128;
  for (uint16_t* c : {&p.red, &p.green, &p.blue})
    *c = n > lastLevel ? uint16_t(32768) : uint16_t((level - 1) + ((int64_t(*c) * (32768 - level)) >> 15));
}

// 16-bit: K = 128 k; k from 2 to `lastLevel` gives (c (32768 - K)) >> 15, above it black.
inline void Darken(Pix64& p, int k, int lastLevel = 256) {
  if (k <= 1) return;
  const int64_t level = int64_t(k) * 128;
  for (uint16_t* c : {&p.red, &p.green, &p.blue})
    *c = k > lastLevel ? uint16_t(0) : uint16_t((int64_t(*c) * (32768 - level)) >> 15);
}

}  // namespace levelshading
