/*
 * Independent helpers that share no state and mostly work in place on caller-owned arrays and
 * references. Integer results that pass through floating point go back through TruncateToInt32, so
 * large values saturate instead of overflowing. Only the array self-quantiser builds on another
 * helper here: it samples its levels with InterpolateArrayValue before it overwrites the same
 * array.
 */
#include "platform/math/NumericUtilities.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"

float GetSmallestUnused(float* values, bool* used, int count) {
  int best = -1;
  for (int i = 0; i < count; ++i) {
    // The negated comparison also skips entries that are not numbers.
    if (used[i] || !(values[i] <= 1e20f)) continue;
    if (best < 0 || values[i] < values[best]) best = i;
  }
  if (best < 0) return 1e20f;
  used[best] = true;
  return values[best];
}

void QuantizeArray(int* values, int count, int step) {
  if (step < 1) return;
  for (int i = 0; i < count; ++i) {
    const double multiple = std::round(static_cast<double>(values[i]) / step) * step;
    values[i] = TruncateToInt32(multiple);
  }
}

int InterpolateArrayValue(const int* values, float position, int count) {
  if (count <= 0) return 0;
  // A negative position is mirrored, so -1.5 reads the same place as 1.5.
  const float p = std::fabs(position);
  if (std::isnan(p)) return values[0];
  // Tested before the cast, which keeps the cast in range and guarantees that entry i + 1 exists
  // below.
  if (p >= static_cast<float>(count - 1)) return values[count - 1];
  const int i = static_cast<int>(p);
  const float fraction = p - static_cast<float>(i);
  if (fraction == 0.0f) return values[i];
  // The subtraction is done in 64 bits because two ints of opposite sign can differ by more than
  // an int holds.
  const auto difference = static_cast<float>(static_cast<std::int64_t>(values[i + 1]) - values[i]);
  return TruncateToInt32(static_cast<float>(values[i]) + difference * fraction);
}

void QuantizeArraySelf(int* values, int count, int stepPercent) {
  if (stepPercent < 1) return;
  // A stepPercent above 100 gives m = 0, a single level, and every value then becomes 0.
  const int m = 100 / stepPercent;
  if (m >= count) return;
  std::vector<int> levels(m + 1);
  if (m > 0) {
    levels[0] = 100;
    levels[m] = 0;
    // With 101 entries and stepPercent 25, m is 4 and the inner levels are read at 25.25, 50.5 and
    // 75.75.
    for (int k = 1; k < m; ++k) {
      const float position = static_cast<float>(k) * static_cast<float>(count) / static_cast<float>(m);
      levels[k] = InterpolateArrayValue(values, position, count);
    }
  }
  for (int i = 0; i < count; ++i) {
    int quantised = 0;
    for (int k = 0; k < m; ++k) {
      // The first midpoint exceeded wins, which relies on falling levels. Between levels 100 and
      // 60 the midpoint is 80: 81 becomes 100, while 80 goes on to the next pair.
      if (values[i] > (levels[k] + levels[k + 1]) / 2) {
        quantised = levels[k];
        break;
      }
    }
    values[i] = quantised;
  }
}

void MixArrays256(const float* a, const float* b, float* out, int count, float t) {
  for (int i = 0; i < count; ++i) out[i] = (1.0f - t) * a[i] + t * b[i];
}

void MixArrays256(const int* a, const int* b, int* out, int count, int t) {
  for (int i = 0; i < count; ++i) {
    const std::int64_t sum = static_cast<std::int64_t>(256 - t) * a[i] + static_cast<std::int64_t>(t) * b[i];
    out[i] = static_cast<int>(sum >> 8);
  }
}

void SeparateFloats(float& first, float& second, float step) {
  if (step == 0.0f || !std::isfinite(step)) step = FLT_MIN;
  // Doubling from the smallest normal float overflows within 256 rounds, and an infinite
  // step always separates two equal values, so the bound is never the reason to stop.
  for (int round = 0; first == second && round < 300; ++round) {
    // Steps too small to change a large value are lost in rounding, hence the doubling.
    first += step;
    second -= step;
    step *= 2.0f;
  }
}

double SolveCubicNewtonRaphson(double a, double b, double c, double d, double start,
                               double tolerance) {
  double x = start;
  for (int i = 0; i < 102; ++i) {
    const double f = ((a * x + b) * x + c) * x + d;
    const double slope = (3.0 * a * x + 2.0 * b) * x + c;
    if (slope == 0.0) break;
    const double step = f / slope;
    x -= step;
    if (std::fabs(step) < tolerance) break;
  }
  return x;
}

void CorrectAngleForAspect(float& degrees, float aspect) {
  const double radians = static_cast<double>(degrees) * (kPiDouble / 180.0);
  // atan(tan) folds the angle into -90..90, and the difference keeps the lost half turns: 135
  // degrees at aspect 2 gives 135 + 45 - 26.57 = 153.43.
  const double t = std::tan(radians);
  const double corrected = static_cast<double>(degrees) - std::atan(t) * (180.0 / kPiDouble) +
                           std::atan(t / static_cast<double>(aspect)) * (180.0 / kPiDouble);
  degrees = static_cast<float>(corrected);
}
