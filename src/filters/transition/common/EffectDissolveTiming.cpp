/*
 * Turns percent done and the filter delay into separate progress values for the cross-fade and the
 * effect, and shapes such values into strengths and mix ramps. The functions keep no state between
 * calls. TouchesSource and TouchesReveal decide which ends of the time ramp a delay may shift.
 */
#include "filters/transition/common/EffectDissolveTiming.h"

#include <cmath>

#include "image/BuildPixel.h"

namespace effectdissolve {

bool TouchesSource(unsigned filterImage) {
  return filterImage == kOnDissolve || filterImage == kOnSource || filterImage == kOnSourceAndReveal;
}

bool TouchesReveal(unsigned filterImage) {
  return filterImage == kOnDissolve || filterImage == kOnReveal || filterImage == kOnSourceAndReveal;
}

namespace {

float Clamp01(float v) {
  if (v < 0.0f) return 0.0f;
  if (v > 1.0f) return 1.0f;
  return v;
}

}  // namespace

Progress TimeProgress(float p, unsigned filterImage, float delayPercent) {
  const float d = float(double(delayPercent) * 0.01);
  float s = float(double(std::fabs(d)) * 0.4999);
  // The cap keeps the divisor below at about 0.0002 or more even when both ends shift. With a
  // delay of −50 on the source alone, s is 0.24995, so p = 0.625 gives a dissolve of about 0.5
  // while the filter stays at 0.625.
  if (s > 0.4999f) s = 0.4999f;
  const float start = TouchesSource(filterImage) ? s : 0.0f;
  const float end = TouchesReveal(filterImage) ? s : 0.0f;
  const float numerator = p - start;
  const float ramp = Clamp01(float(double(numerator) / (1.0 - double(start) - double(end))));
  if (d < 0.0f) return {ramp, p};
  if (d > 0.0f) return {p, ramp};
  return {p, p};
}

float SourceStrength(float m, StrengthScale scale) { return scale == StrengthScale::kDoubled ? 2.0f * m : m; }

float RevealStrength(float m, StrengthScale scale) {
  const double rest = 1.0 - double(m);
  return float(scale == StrengthScale::kDoubled ? 2.0 * rest : rest);
}

float DissolveStrength(float m) { return m <= 0.5f ? 2.0f * m : float(2.0 * (1.0 - double(m))); }

float ApplyMixRamp(float t) {
  if (t <= 0.05f) return 0.0f;
  if (t <= 0.5f) return (t - 0.05f) / 0.45f;
  return 1.0f;
}

float WholeAmountInBuild(float amount) {
  if constexpr (BuildTraits::kIsInteger) return std::trunc(amount);
  return amount;
}

float Settled(float value, float min, float max, float dephault) {
  // Tested first because NaN fails both comparisons below and would be returned unchanged.
  if (std::isnan(value)) return dephault;
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

}  // namespace effectdissolve
