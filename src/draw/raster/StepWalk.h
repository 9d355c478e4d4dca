// The integer walk under the lines, streaks and fades: one pixel per step along the major
// axis, the minor coordinate moving by one whenever the decision value is not negative.
// The walk can start anywhere along its length: the minor coordinate and decision value of
// any step follow in closed form, so a long line costs only the steps inside the rectangle
// a task may write.
#pragma once

#include <algorithm>
#include <cstdint>

namespace FXDraw {

struct StepWalk {
  int64_t major0 = 0;   // major coordinate of the first pixel
  int64_t minor0 = 0;   // minor coordinate of the first pixel
  int64_t steps = 0;    // pixels visited
  int majorStep = 1;    // +1 or -1
  int minorStep = 0;    // -1, 0 or +1
  int64_t a = 1;        // decrease of the decision value when the minor coordinate moves (> 0)
  int64_t b = 0;        // increase per step, 0 <= b <= a
  int64_t d0 = 0;       // decision value at the first pixel, at least b - a
  bool onePixel = false;  // both ends on one pixel

  // Minor moves made before pixel j. Once the decision value lies in [b - a, b) it stays
  // there, which fixes the move count; before that every step moves.
  int64_t MovesBefore(int64_t j) const {
    if (j <= 0) return 0;
    const __int128 x = __int128(d0) + __int128(j - 1) * b;
    __int128 q = x / a;
    if (x % a != 0 && x < 0) --q;
    return int64_t(std::min<__int128>(j, q + 1));
  }

  // The first pixel j (0 .. steps) before which at least m minor moves are made: in closed
  // form, then settled by a step or two against MovesBefore.
  int64_t FirstWithMoves(int64_t m) const {
    if (m <= 0) return 0;
    __int128 j = m;  // at most one move a step
    if (b > 0) {
      // MovesBefore(j) >= m once d0 + (j - 1) b >= (m - 1) a.
      const __int128 need = __int128(m - 1) * a - d0;
      const __int128 k = need <= 0 ? 0 : (need + b - 1) / b;
      j = std::max<__int128>(j, k + 1);
    } else if (MovesBefore(steps) < m) {
      return steps;
    }
    int64_t r = int64_t(std::min<__int128>(j, steps));
    while (r > 0 && MovesBefore(r - 1) >= m) --r;
    while (r < steps && MovesBefore(r) < m) ++r;
    return r;
  }

  // As Run, limited further to the pixels whose minor coordinate lies in [minorLo, minorHi):
  // the same visits in the same order, without walking the steps outside a band.
  template <typename Visit>
  void RunWithin(int64_t lo, int64_t hi, int64_t minorLo, int64_t minorHi, Visit&& visit) const {
    if (minorLo >= minorHi) return;
    if (minorStep == 0 || steps <= 0) {
      if (minor0 < minorLo || minor0 >= minorHi) return;
      Run(lo, hi, visit);
      return;
    }
    // The moves m whose minor coordinate minor0 + minorStep * m lies in the window.
    const int64_t mLo = minorStep > 0 ? minorLo - minor0 : minor0 - minorHi + 1;
    const int64_t mHi = minorStep > 0 ? minorHi - minor0 : minor0 - minorLo + 1;
    if (mHi <= 0) return;
    const int64_t jFirst = mLo <= 0 ? 0 : FirstWithMoves(mLo);
    // Pixel j carries MovesBefore(j) moves; the window ends at the first with mHi of them.
    const int64_t jEnd = FirstWithMoves(mHi);
    if (jFirst >= jEnd) return;
    int64_t a, b;
    if (majorStep > 0) {
      a = major0 + jFirst, b = major0 + jEnd;
    } else {
      a = major0 - jEnd + 1, b = major0 - jFirst + 1;
    }
    Run(std::max(lo, a), std::min(hi, b), visit);
  }

  // Calls visit(major, minor, j, moves) for every pixel j whose major coordinate lies in
  // [lo, hi), in walk order.
  template <typename Visit>
  void Run(int64_t lo, int64_t hi, Visit&& visit) const {
    int64_t first, end;
    if (majorStep > 0) {
      first = std::max<int64_t>(0, lo - major0);
      end = std::min<int64_t>(steps, hi - major0);
    } else {
      first = std::max<int64_t>(0, major0 - hi + 1);
      end = std::min<int64_t>(steps, major0 - lo + 1);
    }
    if (first >= end) return;
    int64_t moves = MovesBefore(first);
    int64_t d = int64_t(__int128(d0) + __int128(first) * b - __int128(moves) * a);
    int64_t major = major0 + majorStep * first, minor = minor0 + minorStep * moves;
    for (int64_t j = first; j < end; ++j) {
      visit(major, minor, j, moves);
      if (d >= 0) {
        minor += minorStep;
        d -= a;
        ++moves;
      }
      d += b;
      major += majorStep;
    }
  }
};

// The walk from (x1, y1) to (x2, y2), x-major when |dy| < |dx| and y-major otherwise (ties
// included), starting at the start pixel or one step past it, with the decision value
// starting at bFactor * b - a / 2 (a, b the doubled major and minor distances). The result's
// major coordinate is x for an x-major walk; `xMajor` says which.
inline StepWalk MakeStepWalk(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool skipStart, int bFactor, bool& xMajor) {
  const int64_t ax = 2 * (x2 > x1 ? x2 - x1 : x1 - x2), ay = 2 * (y2 > y1 ? y2 - y1 : y1 - y2);
  const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
  xMajor = ay < ax;
  StepWalk w;
  const int64_t off = skipStart ? 1 : 0;
  if (xMajor) {
    w = StepWalk{x1 + sx * off, y1, ax / 2 + 1 - off, sx, sy, ax, ay, bFactor * ay - ax / 2};
  } else if (ay == 0) {
    // Both ends on one pixel: that pixel once.
    w = StepWalk{y1, x1, 1, 1, 0, 1, 0, 0, true};
  } else {
    w = StepWalk{y1 + sy * off, x1, ay / 2 + 1 - off, sy, sx, ay, ax, bFactor * ax - ay / 2};
  }
  return w;
}

}  // namespace FXDraw
