// Lengths, parameters at arc lengths and normals of quadratics, all over one fixed table of
// 32 steps so that they agree with each other.
#include <array>
#include <cmath>

#include "draw/CurveDerivative.h"
#include "draw/CurveMath.h"
#include "platform/math/Saturate.h"

namespace {

constexpr int kSteps = 32;
// The division leaves no remainder, so step 32 lands exactly on the end of the curve.
constexpr Fract kStep = kFractOne / kSteps;

// |B′(t_k)| in pixels at t_k = k / 32, k = 0..32.
std::array<double, kSteps + 1> DerivativeTable(const FixedCurve& curve) {
  std::array<double, kSteps + 1> m;
  for (int k = 0; k <= kSteps; ++k) m[k] = DerivativeMagnitude(CurveDerivative(curve, k * kStep));
  return m;
}

}  // namespace

double CurveMath::GetCurveLength(const FixedCurve& curve) {
  const auto m = DerivativeTable(curve);
  double sum = 0;
  for (int k = 0; k < kSteps; ++k) sum += m[k] + m[k + 1];
  // Each step adds the mean of two magnitudes times 1/32, hence one division by 64 at the end. A
  // line of 10 pixels with its control in the middle has magnitude 10 throughout: 32 · 20 / 64 =
  // 10.
  return sum / 64;
}

double CurveMath::GetLineLength(const FixedLine& line) {
  return std::hypot(double(int64_t(line.end.x) - line.start.x), double(int64_t(line.end.y) - line.start.y)) *
         (1.0 / 65536.0);
}

void CurveMath::GetParameterAt(const FixedCurve& curve, int32_t count, const double* distances, Fract* parameters) {
  if (count <= 0) return;
  // A curve that is a single point has no length to divide, so all outputs become 0.
  if (curve.p0 == curve.p1 && curve.p1 == curve.p2) {
    for (int32_t i = 0; i < count; ++i) parameters[i] = 0;
    return;
  }
  // Targets are 64 times arc lengths, the scale of the running trapezoid sums.
  const double step = distances ? 0 : 64 * GetCurveLength(curve) / (double(count) + 1);
  // With three points on a curve of length 8 the step is 64 · 8 / 4 = 128, so the goals 128, 256
  // and 384 stand for 2, 4 and 6 pixels.
  double goal = distances ? 64 * distances[0] : step;

  const auto m = DerivativeTable(curve);
  int32_t written = 0;
  double before = 0;
  for (int k = 0; k < kSteps && written < count; ++k) {
    const double sum = m[k] + m[k + 1];
    const double after = before + sum;
    const Fract tk = k * kStep;
    // Several goals may fall into one step, so this is a loop. The walk never goes back, so given
    // distances must be in increasing order.
    while (written < count && after >= goal) {
      // Within a step the length is taken to grow evenly, so the goal's share of the sum is the
      // share of 1/32 to add to tk. A step of no length gives its own start, which avoids dividing
      // zero by zero.
      parameters[written] = sum == 0 ? tk : TruncateToInt32(tk + (goal - before) * 0.03125 / sum * 1073741824.0 + 0.5);
      if (++written < count) goal = distances ? 64 * distances[written] : goal + step;
    }
    before = after;
  }
}

void CurveMath::GetCurveTangent(const FixedCurve& curve, int32_t count, const Fract* parameters, FractPoint* normals) {
  if (count <= 0) return;
  const Fract spacing = static_cast<Fract>(kFractOne / (int64_t(count) + 1));
  for (int32_t i = 0; i < count; ++i) {
    const Fract t = parameters ? parameters[i] : static_cast<Fract>(int64_t(i) * spacing);
    const WideVector d = CurveDerivative(curve, t);
    const auto length = static_cast<int64_t>(std::hypot(double(d.x), double(d.y)) + 0.5);
    if (length >= 64) {
      // The derivative is turned a quarter and scaled to length one: (3, 4) with length 5 becomes
      // (−0.8, 0.6).
      normals[i] = {FracDivWide(-d.y, length), FracDivWide(d.x, length)};
    } else if ((d.x < 0 ? -d.x : d.x) < (d.y < 0 ? -d.y : d.y)) {
      normals[i] = {0, d.y < 0 ? -kFractOne : kFractOne};
    } else {
      normals[i] = {d.x < 0 ? -kFractOne : kFractOne, 0};
    }
  }
}
