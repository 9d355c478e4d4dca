/*
 * Changes the 256 curve entries in place for the mirror, invert, normalize, soften and random
 * actions, and picks the next preset shape. Softening starts again from a snapshot on each call,
 * so repeated calls during a drag do not add up.
 */
#include "params/curve/CurveEdits.h"

#include <algorithm>
#include <cmath>

namespace freehand {

namespace {
// Enough passes to flatten any curve; a drag cannot reach it, a bad amount must not loop on.
constexpr float kMostSoftenPasses = 4096.0f;
}  // namespace

void MirrorCurve(GraphData& curve) { std::reverse(curve.mData, curve.mData + kGraphEntries); }

void InvertCurve(GraphData& curve) {
  for (int i = 0; i < kGraphEntries; ++i) curve.mData[i] = std::clamp(1.0f - curve.mData[i], 0.0f, 1.0f);
}

bool NormalizeCurve(GraphData& curve) {
  float largest = 0.0f;
  for (int i = 0; i < kGraphEntries; ++i) largest = std::max(largest, curve.mData[i]);
  if (largest == 1.0f || largest == 0.0f) return false;
  const float scale = 1.0f / largest;
  // With a largest entry of 0.5 the scale is 2, so 0.25 becomes 0.5. The upper limit catches a
  // product that rounds to just above 1.
  for (int i = 0; i < kGraphEntries; ++i) curve.mData[i] = std::min(curve.mData[i] * scale, 1.0f);
  return true;
}

void SoftenCurve(GraphData& curve, const GraphData& snapshot, float amount) {
  std::copy(snapshot.mData, snapshot.mData + kGraphEntries, curve.mData);
  // An amount of 2.7 gives 2 passes; NaN fails the comparison and gives none.
  const int passes = amount >= 1.0f ? static_cast<int>(std::min(amount, kMostSoftenPasses)) : 0;
  float* e = curve.mData;
  for (int pass = 0; pass < passes; ++pass)
    for (int j = 0; j <= kGraphEntries - 3; ++j) e[j + 1] = 0.5f * e[j + 1] + 0.25f * e[j] + 0.25f * e[j + 2];
}

int32_t NextCycledShape(uint32_t counter) {
  // Kinds 4 to 22 make 19 shapes: counter 0 gives 4, 18 gives 22 and 19 gives 4 again.
  constexpr uint32_t kCycled = kCurveLastCycled - kCurveFirstCycled + 1;
  return static_cast<int32_t>(counter % kCycled) + kCurveFirstCycled;
}

void RandomCurve(GraphData& curve, int32_t seed, NoiseFunction noise) {
  uint32_t state = static_cast<uint32_t>(seed);
  auto draw = [&state] {
    // Unsigned arithmetic wraps on overflow, so a seed gives the same draws everywhere. Seed 0
    // makes the state 12345, whose first draw is 0 and whose offset is therefore -1000.
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state / 65536u) % 32768u);
  };
  const double r1 = draw();
  const double r2 = draw();
  const double offset = r1 / 32767.0 * 2000.0 - 1000.0;
  // The exponent runs from -5 to 0, so the frequency lies between about 0.0067 and 1.
  const double frequency = std::exp(r2 / 32767.0 * 5.0 - 5.0);
  for (int i = 0; i < kGraphEntries; ++i) {
    const float value = 0.5f + noise(static_cast<float>(i * frequency + offset), 0.0f, 256, 256);
    curve.mData[i] = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  }
}

}  // namespace freehand
