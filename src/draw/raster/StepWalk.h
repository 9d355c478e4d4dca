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
