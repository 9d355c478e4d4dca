/*
 * Supplies the arithmetic the convolution engines share, from bias weights to the multiply and
 * shift that replaces a division.
 */
#include "pixelops/blur/ConvolutionSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void ComputeBlurBiasLookupTable(float bias, int centre, int count, int* table) {
  for (int i = 0; i < count; ++i) {
    const float d = float(i - centre);
    const float v = bias * bias * bias * d * d * d + 256.0f + bias * d;
    // With bias 0.5 a distance of 2 gives 1 + 256 + 1 = 258.
    table[i] = std::isnan(v) ? 256 : int(std::clamp(std::trunc(v), 1.0f, 512.0f));
  }
}

void CorrectSum(int& sum, int) {
  if (sum == 0) sum = 1;
}

void ClearLine(Pix128* line, int count) {
  for (int i = 0; i < count; ++i) line[i] = Pix128{0.0f, 0.0f, 0.0f, 0.0f};
}

void Convolution::ComputeInsideFactor(int divisorIn, int n) {
  shift = highPrecision ? std::clamp(31 - n, 0, 62) : 16;
  const int64_t d = divisorIn == 0 ? 1 : divisorIn;
  const int64_t p = int64_t(1) << shift;
  // With shift 16, divisor 248 and n 255, f is 264 and the remainder 64; 64 × 255 = 16320 is below
  // 65536, so the factor is usable.
  const int64_t f = p / d;
  divisor = float(d);
  factor = float(f);
  remainderError = float((p - f * d) * int64_t(n));
  factorUsable = !(remainderError > float(p));
}
