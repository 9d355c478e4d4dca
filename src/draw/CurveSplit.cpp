// Evaluation, splitting and monotone pieces of quadratics.
#include <algorithm>

#include "draw/CurveMath.h"
#include "draw/WideFixed.h"

namespace {

// a + (b − a)·t, exact for any two Fixed values.
int64_t Interpolate(int64_t a, int64_t b, Fract t) { return a + FracMulWide(b - a, t); }

// The ends may come in either order, while std::clamp needs its lower bound first.
Fixed ClampBetween(Fixed v, Fixed a, Fixed b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

// Rounding in a split can push the control slightly past an end. Bringing it back between the ends
// on both axes makes the piece monotone, since a quadratic turns only if its control lies outside
// them.
void ClampControl(FixedCurve* c) {
  c->p1.x = ClampBetween(c->p1.x, c->p0.x, c->p2.x);
  c->p1.y = ClampBetween(c->p1.y, c->p0.y, c->p2.y);
}

// Both bounds are included: a control equal to an end puts the turn at that end, where no cut is
// needed.
bool IsBetween(Fixed v, Fixed a, Fixed b) { return (a <= v && v <= b) || (b <= v && v <= a); }

}  // namespace

Fixed CurveMath::EvaluateCurve(Fract t, Fixed a, Fixed b, Fixed c) {
  const int64_t u = Interpolate(a, b, t);
  const int64_t v = Interpolate(b, c, t);
  return ToFixedWord(Interpolate(u, v, t));
}

void CurveMath::GetCurveAt(const FixedCurve& curve, Fract t, FixedPoint* point) {
  *point = {EvaluateCurve(t, curve.p0.x, curve.p1.x, curve.p2.x), EvaluateCurve(t, curve.p0.y, curve.p1.y, curve.p2.y)};
}

// Both pieces receive the same rounded m, so they meet without a gap. The points are passed by
// value, so an output may be the curve they came from.
void CurveMath::SplitCurve(FixedCurve* first, FixedCurve* second, FixedPoint p0, FixedPoint p1, FixedPoint p2, Fract t) {
  const FixedPoint q0{ToFixedWord(Interpolate(p0.x, p1.x, t)), ToFixedWord(Interpolate(p0.y, p1.y, t))};
  const FixedPoint q1{ToFixedWord(Interpolate(p1.x, p2.x, t)), ToFixedWord(Interpolate(p1.y, p2.y, t))};
  const FixedPoint m{ToFixedWord(Interpolate(q0.x, q1.x, t)), ToFixedWord(Interpolate(q0.y, q1.y, t))};
  *first = {p0, q0, m};
  *second = {m, q1, p2};
}

void CurveMath::SplitCurve(const FixedCurve& curve, int32_t count, const Fract* parameters, FixedCurve* pieces) {
  // The second difference is the same along the whole curve, so a piece needs only its two ends
  // and its span. Cutting 0, 4, 0 at 1/2 gives a bend of −8 and a squared span of 1/4; the first
  // control is (0 + 2 + 2) / 2 = 2.
  const int64_t bendX = int64_t(curve.p0.x) - 2 * int64_t(curve.p1.x) + curve.p2.x;
  const int64_t bendY = int64_t(curve.p0.y) - 2 * int64_t(curve.p1.y) + curve.p2.y;
  FixedPoint start = curve.p0;
  Fract previous = 0;
  for (int32_t i = 0; i <= count; ++i) {
    const bool last = i == count;
    const Fract t = last ? kFractOne : parameters[i];
    FixedPoint end = curve.p2;
    if (!last) GetCurveAt(curve, t, &end);
    const Fract span = t - previous;
    const Fract spanSquared = FracMul(span, span);
    // The piece's control sits below its chord's midpoint by the bend times span² / 2.
    const FixedPoint control{ToFixedWord((int64_t(start.x) + end.x - FracMulWide(bendX, spanSquared)) >> 1),
                             ToFixedWord((int64_t(start.y) + end.y - FracMulWide(bendY, spanSquared)) >> 1)};
    pieces[i] = {start, control, end};
    start = end;
    previous = t;
  }
}

// Outside the ends, the two differences have opposite signs, so the slope is zero at |b − a| / (|b
// − a| + |c − b|). The values 0, 3, 2 turn at 3 / (3 + 1) = 0.75.
bool CurveMath::HasInflection(Fract* t, Fixed a, Fixed b, Fixed c) {
  if (IsBetween(b, a, c)) return false;
  int64_t rise = int64_t(b) - a, fall = int64_t(c) - b;
  rise = rise < 0 ? -rise : rise;
  fall = fall < 0 ? -fall : fall;
  Fract result;
  constexpr Fixed kLow = -1073741823, kHigh = 1073741822;
  if (std::min({a, b, c}) >= kLow && std::max({a, b, c}) <= kHigh) {
    // Halving both differences keeps their ratio and brings the sum back into 32 bits.
    if (rise + fall > INT32_MAX) {
      rise >>= 1;
      fall >>= 1;
    }
    result = FracDiv(int32_t(rise), int32_t(rise + fall));
  } else {
    const double r = double(rise) * (1.0 / 65536.0), f = double(fall) * (1.0 / 65536.0);
    result = static_cast<Fract>(r / (r + f) * 1073741824.0 + 0.5);
  }
  if (t != nullptr) *t = result;
  return true;
}

int32_t CurveMath::RemoveInflections(const FixedCurve& curve, FixedCurve* pieces) {
  Fract tx = 0, ty = 0;
  const bool hasX = HasInflection(&tx, curve.p0.x, curve.p1.x, curve.p2.x);
  const bool hasY = HasInflection(&ty, curve.p0.y, curve.p1.y, curve.p2.y);
  if (!hasX && !hasY) {
    pieces[0] = curve;
    return 1;
  }
  int32_t count;
  // If one axis turns, or both turn at the same parameter, a single cut is enough.
  if (hasX != hasY || tx == ty) {
    const Fract t = hasX ? tx : ty;
    // A turn rounded to either end would cut off an empty piece, so the curve stays whole.
    if (t > 0 && t <= 0x3FFFFFFF) {
      SplitCurve(&pieces[0], &pieces[1], curve.p0, curve.p1, curve.p2, t);
      count = 2;
    } else {
      pieces[0] = curve;
      count = 1;
    }
  } else {
    // The cut is made at the earlier turn, and the other axis is then searched afresh, because the
    // rest has its own parameter from 0 to 1. Turns at 0.25 and 0.5 put the second cut at 1/3 of
    // the rest. Rounding may also have removed that turn, which leaves two pieces.
    FixedCurve rest;
    SplitCurve(&pieces[0], &rest, curve.p0, curve.p1, curve.p2, std::min(tx, ty));
    Fract t;
    const bool found = tx < ty ? HasInflection(&t, rest.p0.y, rest.p1.y, rest.p2.y)
                               : HasInflection(&t, rest.p0.x, rest.p1.x, rest.p2.x);
    if (found) {
      SplitCurve(&pieces[1], &pieces[2], rest.p0, rest.p1, rest.p2, t);
      count = 3;
    } else {
      pieces[1] = rest;
      count = 2;
    }
  }
  for (int32_t i = 0; i < count; ++i) ClampControl(&pieces[i]);
  return count;
}
