#pragma once

#include <cstdint>

// The generator of the dissolve modes and the filters' random patterns: seed = seed x
// 1103515245 + 12345 (mod 2^32). Raw answers (seed >> 16) AND 0x7FFF, 0 to 32767; Draw that
// value times the float nearest 1/32767, in single precision.
struct StdRand {
  uint32_t seed = 0;

  constexpr explicit StdRand(uint32_t s = 0) : seed(s) {}

  static constexpr uint32_t kRawMax = 0x7FFF;

  constexpr uint32_t Raw() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & kRawMax;
  }

  float Draw() { return float(Raw()) * 3.0518509e-05f; }

  // Advances the state by n draws in O(log n), so that rows can start from the state a
  // serial walk would have reached and be rendered in any order with the same result.
  void Skip(uint64_t n) {
    uint32_t mul = 1103515245u, add = 12345u;  // one step: x -> mul x + add
    uint32_t accMul = 1, accAdd = 0;
    while (n) {
      if (n & 1) {
        accMul *= mul;
        accAdd = accAdd * mul + add;
      }
      add = add * (mul + 1);
      mul *= mul;
      n >>= 1;
    }
    seed = seed * accMul + accAdd;
  }
};
