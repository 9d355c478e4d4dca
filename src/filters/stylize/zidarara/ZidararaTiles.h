// The tile grid of "KRV Zidarara": which copy of the tile a position falls in and how that copy
// is turned or mirrored. Expand mode works on whole pixels (a mirrored coordinate is w − 1 − x),
// Crop and Fill on fractional tiles (w − x); one template serves both.
#pragma once

#include <cmath>
#include <cstdint>

#include "filters/stylize/zidarara/ZidararaParams.h"

namespace ZidararaFilterNS {

// The transform "Random" picks for one tile, with the shifted indices whose parities it tests.
struct RandomTile {
  int type = kRepeat;
  int32_t column = 0, row = 0;  // c′ and r′
  bool unchanged = false;       // r′ + c′ is 0 or m is exactly 9
};

// c′ = c + seed + 713, r′ = r + seed + 137, N = 17 r′ + 7 c′ r′ + 13751 c′ wrapping in 32 bits
// (computed unsigned: signed overflow is undefined), v = N / (r′ + c′) in double rounded to
// float, m = v mod 9 taken upward from 0. A zero divisor would make m a NaN: that tile stays.
inline RandomTile PickRandomTile(int32_t c, int32_t r, int32_t seed) {
  RandomTile t;
  const uint32_t cu = uint32_t(c) + uint32_t(seed) + 713u, ru = uint32_t(r) + uint32_t(seed) + 137u;
  t.column = int32_t(cu);
  t.row = int32_t(ru);
  const int32_t n = int32_t(17u * ru + 7u * cu * ru + 13751u * cu);
  const int32_t sum = int32_t(ru + cu);
  if (sum == 0) {
    t.unchanged = true;
    return t;
  }
  const float v = float(double(n) / double(sum));
  const float m = v >= 0.0f ? std::fmod(v, 9.0f) : 9.0f - std::fmod(-v, 9.0f);
  if (m == 9.0f) {
    t.unchanged = true;
    return t;
  }
  t.type = int(m + 1.0f);
  return t;
}

// Applies tile type `type` (not "Random" or "None") to the in-tile position (x, y) of a tile of
// size (w, h) whose column and row have parities cOdd and rOdd. `edge` is 1 for whole pixels and 0
// for fractional tiles.
template <typename T>
inline void TransformInTile(int type, bool cOdd, bool rOdd, T w, T h, T edge, T& x, T& y) {
  const bool odd = cOdd != rOdd;
  const T mx = w - edge - x, my = h - edge - y;
  switch (type) {
    case kCheckerFlipH:
      if (odd) x = mx;
      break;
    case kCheckerFlipV:
      if (odd) y = my;
      break;
    case kUnfold:
      if (cOdd) x = mx;
      if (rOdd) y = my;
      break;
    case kChecker180:
      if (odd) {
        x = mx;
        y = my;
      }
      break;
    case kCheckerFlip45:
      if (odd) {
        const T s = x;
        x = y;
        y = s;
      }
      break;
    case kChecker90CW:
      if (odd) {
        const T nx = w - edge - y;
        y = x;
        x = nx;
      }
      break;
    case kChecker90CCW:
      if (odd) {
        const T ny = h - edge - x;
        x = y;
        y = ny;
      }
      break;
    case kRosette:
      if (cOdd) x = mx;
      if (rOdd) y = my;
      if (odd) {
        const T s = x;
        x = y;
        y = s;
      }
      break;
    default:
      break;
  }
}

// The tile transform of `type` for the tile at (c, r), "Random" resolved; "None" is the caller's.
template <typename T>
inline void TransformTile(int type, int32_t c, int32_t r, int32_t seed, T w, T h, T edge, T& x, T& y) {
  if (type == kRandom) {
    const RandomTile pick = PickRandomTile(c, r, seed);
    if (pick.unchanged) return;
    TransformInTile<T>(pick.type, (pick.column & 1) != 0, (pick.row & 1) != 0, w, h, edge, x, y);
    return;
  }
  TransformInTile<T>(type, (c & 1) != 0, (r & 1) != 0, w, h, edge, x, y);
}

// Floor division of whole numbers (d > 0).
inline int32_t FloorDiv(int32_t a, int32_t d) {
  const int32_t q = a / d;
  return (a % d != 0 && a < 0) ? q - 1 : q;
}

// A parameter value truncated to an integer, NaN as 0 and bounded far beyond every valid range,
// so no conversion is undefined.
inline int32_t TruncatedValue(double v) {
  if (!(v == v)) return 0;
  if (v > 1.0e7) return 10000000;
  if (v < -1.0e7) return -10000000;
  return int32_t(v);
}

}  // namespace ZidararaFilterNS
