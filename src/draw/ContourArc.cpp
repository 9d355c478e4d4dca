// Arcs as runs of quadratics: one control per 45°, each at 1 / cos(π/8) times the radius in
// the middle of its piece, so that the implied midpoints lie on the arc.
#include <cmath>

#include "draw/CFixedContourBuilder.h"
#include "draw/WideFixed.h"

namespace {

constexpr Fract kInverseCosEighthTurn = 1162209775;  // 1 / cos(π/8)
constexpr Fixed kEighthPi = 25736;                    // π/8
constexpr Fixed kQuarterPi = 51472;                   // π/4
constexpr Fixed kTwoPi = 411776;

struct WidePolar {
  int64_t radius;
  Fixed angle;
};

// The polar form of a vector whose coordinates may need 33 bits: the radius exact, the angle
// of the vector halved until it fits.
WidePolar ToPolar(int64_t dx, int64_t dy) {
  const auto radius = static_cast<int64_t>(std::hypot(double(dx), double(dy)) + 0.5);
  while (dx != int32_t(dx) || dy != int32_t(dy)) dx >>= 1, dy >>= 1;
  return {radius, FixATan2(int32_t(dx), int32_t(dy))};
}

FixedPoint PolarPoint(FixedPoint centre, int64_t radius, Fixed angle) {
  return {PinToInt32(centre.x + FracMulWide(radius, FracCos(angle))),
          PinToInt32(centre.y + FracMulWide(radius, FracSin(angle)))};
}

}  // namespace

void CFixedContourBuilder::ArcTo(Fixed x, Fixed y, FixedPoint centre, bool decreasing) {
  const FixedPoint start = mPoints.back();
  const WidePolar from = ToPolar(int64_t(start.x) - centre.x, int64_t(start.y) - centre.y);
  const WidePolar to = ToPolar(int64_t(x) - centre.x, int64_t(y) - centre.y);
  int64_t sweep = decreasing ? int64_t(from.angle) - to.angle : int64_t(to.angle) - from.angle;
  if (sweep < 0) sweep += kTwoPi;
  if (sweep > 0) {
    const int64_t step = decreasing ? -kEighthPi : kEighthPi;
    // The control radius grows by `growth` every π/8 of sweep.
    const int64_t perSweep = RoundedDivide(int64_t(kInverseCosEighthTurn) * kEighthPi, sweep);
    const int64_t growth = FracMulWide(to.radius - from.radius, perSweep);
    int64_t controlRadius = FracMulWide(from.radius, kInverseCosEighthTurn);
    int64_t angle = from.angle;
    int64_t rest = sweep;
    for (; rest > kQuarterPi; rest -= kQuarterPi) {
      angle += step;
      controlRadius += growth;
      const FixedPoint control = PolarPoint(centre, controlRadius, Fixed(angle));
      Curve2To(control.x, control.y);
      angle += step;
      controlRadius += growth;
    }
    // The radius where the rest begins, then one control for the rest.
    const int64_t restShare = RoundedDivide(static_cast<__int128>(from.radius - to.radius) * rest, sweep);
    if (rest > 15) {
      const FixedPoint joint = PolarPoint(centre, to.radius + restShare, Fixed(angle));
      LineTo(joint.x, joint.y);
      angle += decreasing ? -(rest >> 1) : rest >> 1;
      const int64_t radius = RoundedDivide(static_cast<__int128>((restShare >> 1) + to.radius) << 30, FracCos(Fixed(rest >> 1)));
      const FixedPoint control = PolarPoint(centre, radius, Fixed(angle));
      Curve2To(control.x, control.y);
    }
  }
  LineTo(x, y);
}
