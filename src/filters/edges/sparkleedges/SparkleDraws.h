// The random draws of one sparkle grid point: pure hashes of the grid row, the grid column,
// the draw number and the seeded congruential generator's words, so every band, frame and
// split gives a sparkle the same orbit slot, phase and colour. Unsigned 32-bit arithmetic
// with wrap-around, logical shifts.
#pragma once

#include <cstdint>

#include "platform/math/random/KRVRandomAdvanced.h"

namespace SparkleEdgesFilterNS {

class SparkleDraws {
 public:
  // Takes the seed word, multiplier, increment and shift of the fast generator seeded with
  // seed + 69.
  explicit SparkleDraws(int32_t seed) {
    KRVRandomAdvanced random;
    random.RandInitFastSync(uint32_t(seed) + 69u);
    mSeed = random.mState;
    mMultiplier = random.mParamA;
    mIncrement = random.mParamB;
    mShift = random.mMultiplierShift;
  }

  // The draws of grid row i and column j start here.
  void At(int32_t i, int32_t j) {
    uint32_t f, di, e, dj;
    if (i == 0) {
      f = 11828183u;
      di = 46203u;
    } else {
      f = uint32_t(i) * 271828183u;
      di = f >> 8;
    }
    if (j == 0) {
      e = 14159267u;
      dj = 55309u;
    } else {
      e = uint32_t(j) * 314159261u;
      dj = e >> 8;
    }
    const uint32_t p = f * e;
    const uint32_t t = p | (((p >> 16) + 1u) * (p >> 16));
    mBase = mSeed * (di + dj) * t;
  }

  // Draw n (1 .. 9) as its 32-bit word.
  uint32_t Word(int n) const {
    uint32_t power = 1;
    for (int k = 0; k < n; ++k) power *= mMultiplier;
    return power * mBase + ((power - 1u) >> mShift) * mIncrement;
  }

  // Draw n as a fraction 0 .. 1 (its low 23 bits).
  float Unit(int n) const { return float(Word(n) & 0x7FFFFFu) * (1.0f / 8388608.0f); }

 private:
  uint32_t mSeed = 0, mMultiplier = 0, mIncrement = 0, mShift = 0;
  uint32_t mBase = 0;
};

}  // namespace SparkleEdgesFilterNS
