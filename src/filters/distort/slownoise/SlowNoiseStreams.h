// The four drifting random streams of the slow noise: their weights at a phase, their seeds
// per tile of rows, and a draw. Depth-independent; the pass picks the draw's form.
#pragma once

#include <cmath>
#include <cstdint>

namespace slownoise {

// Rows share one set of seeds per tile, counted from row 0, so the noise does not depend on
// how the rows are split among workers.
inline constexpr long kTileRows = 32;

inline constexpr uint32_t kMultiplier = 1103515245u;
inline constexpr uint32_t kIncrement = 12345u;

// b = time x speed x 4, taken as 0 when not finite (a NaN or infinite phase has no pattern).
inline float Phase(float time, float speed) {
  const float b = time * speed * 4.0f;
  return std::isfinite(b) ? b : 0.0f;
}

// The weights of the four streams at b: raised cosines a quarter turn apart, their squares
// summing to 1, so the field's spread stays the same while it drifts.
inline void Weights(float b, float weights[4]) {
  constexpr float kScale = 0.4082483f, kQuarterTurn = 1.5707964f;
  const float phi = b - std::floor(b);
  weights[0] = kScale * (1.0f + std::cos((phi + 1.0f) * kQuarterTurn));
  weights[1] = kScale * (1.0f + std::cos(phi * kQuarterTurn));
  weights[2] = kScale * (1.0f + std::cos((phi - 1.0f) * kQuarterTurn));
  weights[3] = kScale * (1.0f + std::cos((phi - 2.0f) * kQuarterTurn));
}

// truncate(b + stream + 100 x tile) as an unsigned 32-bit value: truncated toward zero, then
// taken modulo 2^32 (negative values wrap). The reduction comes first so that no value, however
// large, overflows the integer conversion; it does not change the truncated value's residue.
inline uint32_t Seed(float b, int stream, long tile) {
  constexpr double kWrap = 4294967296.0;
  const double x = std::fmod(double(b) + double(stream) + 100.0 * double(tile), kWrap);
  if (!std::isfinite(x)) return 0;
  return uint32_t(int64_t(x));
}

// The four generators of one tile, stepped side by side in one vector each: every lane does
// exactly the scalar arithmetic, and the weighted sum is added up in stream order.
struct Streams {
  using U32x4 = uint32_t __attribute__((vector_size(16)));
  using I32x4 = int32_t __attribute__((vector_size(16)));
  using F32x4 = float __attribute__((vector_size(16)));

  U32x4 state = {};
  F32x4 weight = {};

  Streams(float b, long tile) {
    float w[4];
    Weights(b, w);
    for (int k = 0; k < 4; ++k) {
      weight[k] = w[k];
      state[k] = Seed(b, k, tile);
    }
  }

  // Advances every stream by n steps at once (composed affine steps, O(log n)).
  void Skip(uint64_t n) {
    uint32_t mult = 1, plus = 0, stepMult = kMultiplier, stepPlus = kIncrement;
    for (; n != 0; n >>= 1) {
      if (n & 1) {
        mult *= stepMult;
        plus = plus * stepMult + stepPlus;
      }
      stepPlus = (stepMult + 1) * stepPlus;
      stepMult *= stepMult;
    }
    state = state * mult + plus;
  }

  // One draw: every stream steps once and the weighted sum of their values is returned. The
  // float build centres each value on 0 in [-0.5, 0.5]; the integer builds scale it to their
  // levels, centred on 0.
  template <long kWhiteLevel>
  float Draw() {
    constexpr float kLevels = kWhiteLevel == 1 ? 1.0f : float(kWhiteLevel);
    constexpr float kCentre = kLevels * 0.5f;
    state = state * kMultiplier + kIncrement;
    const I32x4 bits = I32x4((state >> 16) & 0x7FFFu);
    const F32x4 r = __builtin_convertvector(bits, F32x4) / 32767.0f;
    F32x4 centred;
    if constexpr (kWhiteLevel == 1) {
      centred = r - 0.5f;
    } else {
      centred = r * kLevels - kCentre;
    }
    const F32x4 terms = weight * centred;
    return ((0.0f + terms[0]) + terms[1]) + terms[2] + terms[3];
  }
};

// Draws per pixel of a "Noise Channel" item; 0 where nothing changes ("None" and items out of
// range, which behave as "None").
inline int DrawsPerPixel(int32_t channel) {
  switch (channel) {
    case 1: return 4;
    case 2: return 3;
    case 3: case 4: case 5: case 6: case 7: case 8: return 1;
    default: return 0;
  }
}

}  // namespace slownoise
