// The lookup tables of the colour filters that map each channel level through a curve filled
// once per render. The float build keeps 32770 entries for the inputs k/32768 and reads them
// with linear interpolation between entry i and i + 1 (the last entry is only ever the
// zero-weight neighbour of 1.0); the integer builds keep one entry per level, 256 bytes or
// 32769 words, read directly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/BuildPixel.h"

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#include <smmintrin.h>
#endif

namespace colorlut {

// 1/32768: the float table's step, exact in single precision.
inline constexpr float kFloatStep = 0.000030517578125f;
inline constexpr size_t kFloatTableLength = 32770;

#if defined(KRV_BUILD_FLOAT)
using Entry = float;
inline constexpr size_t kTableLength = kFloatTableLength;
#else
using Entry = BuildTraits::Channel;
inline constexpr size_t kTableLength = size_t(kBuildWhiteLevel) + 1;
#endif

// One channel's table. The parameter snapshot owns its tables, so the tables allocated before
// a failing one are freed with it.
using Table = std::unique_ptr<Entry[]>;

// A table of kTableLength entries, not filled; throws the out-of-memory code 4 without room.
Table AllocateTable();

// The tables this process has allocated so far: renders that must build none can be checked.
uint64_t TablesAllocated();

#if defined(KRV_BUILD_FLOAT)
// Where a float input falls between two entries: the lower entry and the weight of the upper.
struct Position {
  int index;
  float upper;
};

// The position of a v known to lie within 0..1.
inline Position PositionInside(float v) {
  const float p = 32768.0f * v;
  const int i = int(p);
  return {i, p - float(i)};
}

// The position of any v among the entries k/32768. NaN and negative inputs read entry 0,
// inputs of 1 and above entry 32768, each with no weight on the next: no input leaves the
// table and none reaches an undefined float-to-integer conversion.
inline Position PositionOf(float v) {
  // std::max(0, NaN) is 0; without branches the loops over pixels can vectorise.
  return PositionInside(std::min(std::max(0.0f, v), 1.0f));
}

inline float Read(const float* table, Position at) {
  return (1.0f - at.upper) * table[at.index] + at.upper * table[at.index + 1];
}

// Whether red, green and blue all lie within 0..1 (NaN does not).
inline bool ColoursInside(const Pix& p) {
#if defined(__SSE4_1__)
  const __m128 v = _mm_loadu_ps(&p.alpha);
  const __m128 inside = _mm_and_ps(_mm_cmpge_ps(v, _mm_setzero_ps()), _mm_cmple_ps(v, _mm_set1_ps(1.0f)));
  return (_mm_movemask_ps(inside) & 0xE) == 0xE;
#else
  const auto inside = [](float v) { return v >= 0.0f && v <= 1.0f; };
  return inside(p.red) && inside(p.green) && inside(p.blue);
#endif
}

// One pixel's red, green and blue each read through its own table at PositionOf, alpha kept:
// the same arithmetic as Read, with the positions and weights of the three found at once.
inline void ReadColours(const float* red, const float* green, const float* blue, const Pix& in, Pix& out) {
#if defined(__SSE4_1__)
  const __m128 v = _mm_loadu_ps(&in.alpha);
  // maxps returns its second operand for NaN: NaN reads entry 0, as in PositionOf.
  const __m128 p = _mm_mul_ps(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f)), _mm_set1_ps(32768.0f));
  const __m128i i = _mm_cvttps_epi32(p);
  const __m128 upper = _mm_sub_ps(p, _mm_cvtepi32_ps(i));
  const int r = _mm_extract_epi32(i, 1), g = _mm_extract_epi32(i, 2), b = _mm_extract_epi32(i, 3);
  const __m128 low = _mm_set_ps(blue[b], green[g], red[r], 0.0f);
  const __m128 high = _mm_set_ps(blue[b + 1], green[g + 1], red[r + 1], 0.0f);
  const __m128 mixed = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), upper), low), _mm_mul_ps(upper, high));
  _mm_storeu_ps(&out.alpha, _mm_blend_ps(mixed, v, 1));
#else
  const Pix p = in;
  out.alpha = p.alpha;
  out.red = Read(red, PositionOf(p.red));
  out.green = Read(green, PositionOf(p.green));
  out.blue = Read(blue, PositionOf(p.blue));
#endif
}
#else
// The entry of an integer level, limited to the table: the 16-bit builds can be handed levels
// above white (32768), which other effects write and hosts may pass in.
inline size_t IndexOf(long level) { return size_t(std::clamp<long>(level, 0, long(kTableLength) - 1)); }

inline Entry Read(const Entry* table, long level) { return table[IndexOf(level)]; }
#endif

}  // namespace colorlut
