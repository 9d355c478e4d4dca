// The angles about the axis of a whole row of hits at once: the arctangent by octant
// reduction and a short polynomial, written without branches so that the compiler runs it
// four lanes at a time. Within about 2e-7 of atan2.
#pragma once

#include <cmath>
#include <cstddef>

namespace cylinder {

// turns[i] = atan2(y[i], x[i]) / pi, in (-1, 1]; (0, 0) gives 0.
inline void RowTurns(const float* y, const float* x, float* turns, size_t count) {
  constexpr float kPi = 3.14159265358979f, kInversePi = 0.318309886f;
  for (size_t i = 0; i < count; ++i) {
    const float ax = std::fabs(x[i]), ay = std::fabs(y[i]);
    const float large = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
    float a = large > 0.0f ? small / large : 0.0f;
    // Above tan(pi/8) through atan(a) = pi/4 + atan((a - 1)/(a + 1)).
    const bool reduce = a > 0.414213562f;
    a = reduce ? (a - 1.0f) / (a + 1.0f) : a;
    const float s = a * a;
    float r = ((((8.05374449538e-2f * s - 1.38776856032e-1f) * s + 1.99777106478e-1f) * s - 3.33329491539e-1f) * s) * a + a;
    r += reduce ? 0.25f * kPi : 0.0f;
    r = ay > ax ? 0.5f * kPi - r : r;
    r = x[i] < 0.0f ? kPi - r : r;
    turns[i] = std::copysign(r, y[i]) * kInversePi;
  }
}

}  // namespace cylinder
