/*
 * Splits 2^shift into a quotient and a scaled remainder: divisor 3, shift 8 and maxFactor 255 give
 * multiplier 85 and remainderTerm 255, which leaves fits unchanged.
 */
#include "pixelops/rows/FastDivision.h"

#include <cstdint>

void ComputeFastDivisonParameters(unsigned divisor, unsigned maxFactor, unsigned shift, unsigned& multiplier,
                                  unsigned& remainderTerm, bool& fits) {
  // Dividing by 0 and shifting 32 bits by 32 or more are both undefined.
  if (divisor == 0 || shift >= 32) {
    multiplier = remainderTerm = 0;
    fits = false;
    return;
  }
  const uint32_t p = uint32_t(1) << shift;
  multiplier = p / divisor;
  remainderTerm = uint32_t(p % divisor) * maxFactor;
  if (uint64_t(remainderTerm) > uint64_t(p) - 1) fits = false;
}
