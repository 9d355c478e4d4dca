/*
 * Turns a cubic into quadratics over equal parameter steps and back again. CubicQuadraticControls
 * puts each axis into power form, so that a control comes from two points and two slopes of the
 * cubic. RecoverCubic goes the other way and then tests its own answer: it runs the fitted cubic
 * through CubicQuadraticControls again and accepts it only if the controls come back close to
 * those given. Both directions must therefore keep the same stepping.
 */
#include "draw/CubicQuadratics.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw/WideFixed.h"
#include "platform/math/Saturate.h"

namespace {

// One axis of the cubic in power form, B(t) = p0 + A t + F t² + E t³.
struct PowerForm {
  int64_t p0, A, F, E;

  PowerForm(Fixed p0, Fixed p1, Fixed p2, Fixed p3)
      : p0(p0), A(3 * (int64_t(p1) - p0)), F(3 * (int64_t(p0) - 2 * int64_t(p1) + p2)),
        E(int64_t(p3) - p0 + 3 * (int64_t(p1) - p2)) {}

  // B(t) / 2, by Horner's rule.
  int64_t HalfValue(Fract t) const {
    return (p0 + FracMulWide(A + FracMulWide(F + FracMulWide(E, t), t), t)) >> 1;
  }
  // B′(t)·h / 4.
  int64_t QuarterSlope(Fract t, Fract h) const {
    return FracMulWide(A + FracMulWide(2 * F + FracMulWide(3 * E, t), t), h) >> 2;
  }
  // Halves and quarters are taken before adding, so the sum is already the control. In one step
  // over [0, 1] the cubic 0, 2, 2, 0 has slopes 6 and −6 and ends at 0, which gives 12 / 4 = 3,
  // the control of the quadratic 0, 3, 0 that it equals.
  int64_t Control(Fract t0, Fract t1, Fract h) const {
    return HalfValue(t0) + HalfValue(t1) + QuarterSlope(t0, h) - QuarterSlope(t1, h);
  }
};

}  // namespace

int32_t CountQuadratics(const TCubic& c) {
  auto span = [](Fixed a, Fixed b) { return std::abs(int64_t(a) - b); };
  const int64_t halfLength = (span(c.p0.x, c.p1.x) + span(c.p1.x, c.p2.x) + span(c.p2.x, c.p3.x) + span(c.p0.y, c.p1.y) +
                              span(c.p1.y, c.p2.y) + span(c.p2.y, c.p3.y)) >> 1;
  // The shift also brings a total length of one unit to 0, and a zero here would make the
  // tolerance a zero divisor.
  if (halfLength <= 0) return 0;
  // Tolerance and bend are both in pixels, so their ratio hardly depends on the size of the curve.
  // For (0, 0), (0, 100), (100, 100), (100, 0) the half length is 150, the tolerance 7.5 and the
  // bend 200; the cube root of 26.7 is 2.99, so three quadratics are used.
  const double tolerance = double(halfLength) * (1.0 / 65536.0) * 0.05;
  const double bendX = double(int64_t(c.p3.x) - c.p0.x + 3 * (int64_t(c.p1.x) - c.p2.x));
  const double bendY = double(int64_t(c.p3.y) - c.p0.y + 3 * (int64_t(c.p1.y) - c.p2.y));
  const double bend = std::hypot(bendX, bendY) * (1.0 / 65536.0);
  // The bend is at most 4 times the L1 length, 160 times the tolerance: k stays at most 7.
  const auto k = static_cast<int32_t>(std::ceil(std::pow(bend / tolerance, 0.33333333)));
  return k < 1 ? 1 : k;
}

void CubicQuadraticControls(const TCubic& cubic, int32_t count, FixedPoint* controls) {
  if (count <= 0) return;
  const PowerForm x(cubic.p0.x, cubic.p1.x, cubic.p2.x, cubic.p3.x);
  const PowerForm y(cubic.p0.y, cubic.p1.y, cubic.p2.y, cubic.p3.y);
  const Fract h = FracDiv(1, count);
  Fract t0 = 0;
  for (int32_t i = 0; i < count; ++i) {
    // The end of each step is handed on as the next start, so neighbouring steps share the same
    // joint even where h was rounded.
    const Fract t1 = t0 + h;
    controls[i] = {PinToInt32(x.Control(t0, t1, h)), PinToInt32(y.Control(t0, t1, h))};
    t0 = t1;
  }
}

namespace {

// The least-squares cubic controls for count ≥ 2 quadratics. Control k of the quadratics is
// (1 − f + 3su − e)·p0 + a_k·c1 + a_(count−1−k)·c2 + e·p3 for the step [s, u] of width g; solve
// the normal equations for c1 and c2.
void FitCubic(FixedPoint p0, const FixedPoint* controls, int32_t count, FixedPoint p3, TCubic* fit) {
  const double g = 1.0 / count;
  std::vector<double> a(count), startWeight(count), endWeight(count);
  for (int32_t k = 0; k < count; ++k) {
    const double s = k * g, u = (k + 1) * g;
    const double e = ((2 * u + g) * s * s + (2 * s - g) * u * u) / 4;
    const double f = 1.5 * (s + u);
    a[k] = 3 * e - 6 * s * u + f;
    // This is the weight of p0 with its sign turned, which is why the residual below adds the
    // start term but subtracts the end term.
    startWeight[k] = f - 3 * s * u + e - 1;
    endWeight[k] = e;
  }
  double S = 0, T = 0;
  for (int32_t k = 0; k < count; ++k) {
    S += a[k] * a[k];
    T += a[k] * a[count - 1 - k];
  }
  // The normal matrix has S on its diagonal and T beside it, because the weights of c2 are those
  // of c1 in reverse order. For two quadratics they are 0.65625 and 0.09375, so S is about 0.439,
  // T about 0.123 and D is well away from zero.
  const double D = S * S - T * T;

  auto solveAxis = [&](Fixed FixedPoint::*axis, Fixed& c1, Fixed& c2) {
    const double start = p0.*axis / 65536.0, end = p3.*axis / 65536.0;
    double r1, r2;
    if (D == 0) {
      r1 = 0.666 * start + 0.333 * end;
      r2 = 0.333 * start + 0.666 * end;
    } else {
      double U = 0, V = 0;
      for (int32_t k = 0; k < count; ++k) {
        const double q = static_cast<float>(controls[k].*axis) / 65536.0f;
        const double r = q + startWeight[k] * start - endWeight[k] * end;
        U += a[k] * r;
        V += a[count - 1 - k] * r;
      }
      r1 = (S * U - T * V) / D;
      r2 = (S * V - T * U) / D;
    }
    c1 = TruncateToInt32(r1 * 65536.0);
    c2 = TruncateToInt32(r2 * 65536.0);
  };
  *fit = {p0, {}, {}, p3};
  solveAxis(&FixedPoint::x, fit->p1.x, fit->p2.x);
  solveAxis(&FixedPoint::y, fit->p1.y, fit->p2.y);
}

}  // namespace

bool RecoverCubic(FixedPoint p0, const FixedPoint* controls, int32_t count, FixedPoint p3, TCubic* cubic) {
  if (count <= 0) return false;
  TCubic fit;
  // A single quadratic has only one weight, which would make S equal T and D zero, so its exact
  // elevation is used: each inner control is a third of the way from q to its end point.
  if (count == 1) {
    const FixedPoint q = controls[0];
    fit = {p0,
           {Fixed((2 * int64_t(q.x) + p0.x) / 3), Fixed((2 * int64_t(q.y) + p0.y) / 3)},
           {Fixed((2 * int64_t(q.x) + p3.x) / 3), Fixed((2 * int64_t(q.y) + p3.y) / 3)},
           p3};
  } else {
    FitCubic(p0, controls, count, p3, &fit);
  }
  std::vector<FixedPoint> back(count);
  CubicQuadraticControls(fit, count, back.data());
  int64_t strayX = 0, strayY = 0;
  for (int32_t k = 0; k < count; ++k) {
    strayX += std::abs(int64_t(back[k].x) - controls[k].x);
    strayY += std::abs(int64_t(back[k].y) - controls[k].y);
  }
  // Distances are summed over the controls, not averaged, so a long run has to match more closely
  // per control. On failure the output cubic is left untouched.
  if (static_cast<int64_t>(std::hypot(double(strayX), double(strayY)) + 0.5) > 0xFFFF) return false;
  *cubic = fit;
  return true;
}
