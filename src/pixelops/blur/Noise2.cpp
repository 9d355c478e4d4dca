/*
 * Computes periodic gradient noise by hashing the four corners of a lattice cell to gradient
 * directions and blending their dot products. The tables are built once, on first use, from a
 * fixed seed, so equal arguments give equal values in every run.
 */
#include "pixelops/blur/Noise2.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr int kPermutationSize = 514;
constexpr int kMaxPeriod = 256;
constexpr double kLatticeShift = 45600.0;

struct NoiseTables {
  std::array<int, kPermutationSize> sNodep{};
  float sNodeg[16][3];

  NoiseTables() {
    for (int i = 0; i <= 256; ++i) sNodep[size_t(i)] = i;
    uint32_t seed = 1;
    for (int k = 256; k >= 0; k -= 2) {
      seed = seed * 1103515245u + 12345u;
      const int j = int((seed >> 16) & 0xFF);
      std::swap(sNodep[size_t(k)], sNodep[size_t(j)]);
    }
    // Repeating the entries lets a lattice index (at most 255) and a table value (at most 256) be
    // added without wrapping, as 511 is still inside. The ascending order matters: entries 256 and
    // 257 are overwritten first and then copied on to 512 and 513.
    for (int i = 0; i <= 257; ++i) sNodep[size_t(256 + i)] = sNodep[size_t(i)];
    static const float kDirections[16][3] = {
        {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
        {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}, {1, 1, 0}, {-1, 1, 0}, {0, -1, 1}, {0, -1, -1}};
    // Each direction has two components of ±1, so this factor, about 1/√2, gives it length 1.
    for (int i = 0; i < 16; ++i)
      for (int c = 0; c < 3; ++c) sNodeg[i][c] = kDirections[i][c] * 0.70710683f;
  }
};

const NoiseTables& Tables() {
  static const NoiseTables sTables;
  return sTables;
}

// The cell of x (its lower lattice point, shifted and wrapped into the period) and the
// fraction within it.
struct Cell {
  int index0, index1;
  float fraction;
};

Cell CellOf(float v, int period) {
  // For -0.25 the whole part is -1 and the fraction 0.75. Exactly -1 gives -2 and a fraction of 1,
  // the same point seen from the cell below.
  const double whole = v >= 0.0f ? std::trunc(double(v)) : std::trunc(double(v) - 1.0);
  // A remainder with the sign of the divisor keeps the index inside the table for any v.
  double wrapped = std::fmod(whole + kLatticeShift, double(period));
  if (wrapped < 0.0) wrapped += double(period);
  const int i0 = int(wrapped);
  return Cell{i0, (i0 + 1) % period, float(double(v) - whole)};
}

// Rises from 0 to 1 with no slope at either end, so neighbouring cells join smoothly; 0.5 gives
// 0.5.
float Fade(float t) { return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f); }

}  // namespace

float Noise2(float x, float y, int periodX, int periodY) {
  if (periodX <= 0 || periodY <= 0 || periodX > kMaxPeriod || periodY > kMaxPeriod) return 0.0f;
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
  const NoiseTables& t = Tables();
  const Cell cx = CellOf(x, periodX), cy = CellOf(y, periodY);
  const int a = t.sNodep[size_t(cx.index0)], b = t.sNodep[size_t(cx.index1)];
  auto corner = [&](int j, int column, float dx, float dy) {
    const float* g = t.sNodeg[t.sNodep[size_t(j + column)] & 15];
    return g[0] * dx + g[1] * dy;
  };
  const float fx = cx.fraction, fy = cy.fraction;
  const float u = Fade(fx), v = Fade(fy);
  const float n00 = corner(cy.index0, a, fx, fy), n10 = corner(cy.index0, b, fx - 1.0f, fy);
  const float n01 = corner(cy.index1, a, fx, fy - 1.0f), n11 = corner(cy.index1, b, fx - 1.0f, fy - 1.0f);
  const float lower = n00 + u * (n10 - n00), upper = n01 + u * (n11 - n01);
  return (lower + v * (upper - lower)) * 1.5f;
}
