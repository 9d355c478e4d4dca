// The sphere's rim: the sample's alpha faded by the rim fraction, or the sample laid over the
// source pixel with that coverage in straight colour. The integer builds keep whole levels.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

namespace spherize {

#if defined(KRV_BUILD_FLOAT)

// Colour is straight, so fading touches alpha alone.
inline void FadeAlpha(Pix& p, float fraction) { p.alpha *= fraction; }

inline Pix OverSource(const Pix& p, const Pix& q, float fraction) {
  const float f = fraction * p.alpha;
  if (f == 0.0f) return q;
  Pix out = p;
  // A transparent q adds no colour, so p keeps its own and only the coverage becomes alpha.
  if (q.alpha == 0.0f) {
    out.alpha = f;
    return out;
  }
  const float under = (1.0f - f) * q.alpha;
  const float alpha = f + under;
  out.alpha = alpha;
  out.red = (f * p.red + under * q.red) / alpha;
  out.green = (f * p.green + under * q.green) / alpha;
  out.blue = (f * p.blue + under * q.blue) / alpha;
  return out;
}

#else

#if defined(KRV_BUILD_8BIT)
inline constexpr int32_t kFull = 255;
inline constexpr int kShift = 8;
#else
inline constexpr int32_t kFull = 32768;
inline constexpr int kShift = 15;
#endif

using Channel = decltype(Pix{}.alpha);

inline void FadeAlpha(Pix& p, float fraction) { p.alpha = Channel(static_cast<int32_t>(float(p.alpha) * fraction)); }

// With 8-bit levels, 200 over 100 at f = 128 gives 100 + (100 * 128 >> 8) = 150.
inline Channel Over(int32_t pc, int32_t qc, int32_t f) { return Channel(qc + (((pc - qc) * f) >> kShift)); }

inline Channel Mix(int32_t pc, int32_t qc, int32_t l, int32_t f) {
  // The weights l and f add up to at most kFull, so with channels up to kFull the 16-bit sum stays
  // within 2^30 and fits.
  const int32_t sum = l * qc + f * pc;
#if defined(KRV_BUILD_8BIT)
  // One reciprocal replaces the division by the total: l = f = 64 gives 512, and 200 over 100
  // makes 19200 * 512 >> 16 = 150. OverSource returns early for f = 0, so the divisor is at least
  // 1.
  const int32_t reciprocal = 65536 / (l + f);
  return Channel((sum * reciprocal) >> 16);
#else
  return Channel(sum / (l + f));
#endif
}

inline Pix OverSource(const Pix& p, const Pix& q, float fraction) {
  const int32_t f = static_cast<int32_t>(float(p.alpha) * fraction);
  if (f == 0) return q;
  Pix out = p;
  if (f == kFull || q.alpha == 0) {
    out.alpha = Channel(f);
    return out;
  }
  // An opaque q keeps the result opaque, so the colours need no division by the new alpha.
  if (q.alpha == kFull) {
    out.alpha = q.alpha;
    out.red = Over(p.red, q.red, f);
    out.green = Over(p.green, q.green, f);
    out.blue = Over(p.blue, q.blue, f);
    return out;
  }
  const int32_t l = ((kFull - f) * int32_t(q.alpha)) >> kShift;
  out.alpha = Channel(l + f);
  out.red = Mix(p.red, q.red, l, f);
  out.green = Mix(p.green, q.green, l, f);
  out.blue = Mix(p.blue, q.blue, l, f);
  return out;
}

#endif

}  // namespace spherize
