/*
 * Computes a repeatable noise value for a 3D point by narrowing a lattice cube around it. fnoise3
 * hashes the eight corners of the point's unit cube, then at each level keeps the octant holding
 * the point, averages old corners into new ones and shifts them by a hash of their own position.
 * Nothing is stored between calls, so a point's value depends on its coordinates alone.
 */
#include "filters/threed/sphere/SphereNoise.h"

#include <cmath>

namespace KRVSphereFilterNS {

namespace {

constexpr int32_t kUnit = 10000;  // lattice steps per unit
// Thirteen integer halvings take 10000 down to 1; a fourteenth would give 0.
constexpr int kLevels = 13;
constexpr float kInputLimit = 100000.0f;

float Held(float v) {
  // The negated test catches NaN as well as low values; v != v then tells them apart.
  if (!(v > -kInputLimit)) return v != v ? 0.0f : -kInputLimit;
  return v < kInputLimit ? v : kInputLimit;
}

float Mean(float a, float b) { return (a + b) * 0.5f; }
float Mean(float a, float b, float c, float d) { return (a + b + c + d) * 0.25f; }

float Moved(float base, int32_t x, int32_t y, int32_t z, double amplitude) {
  return static_cast<float>(static_cast<double>(base) + static_cast<double>(LatticeHash(x, y, z)) * amplitude);
}

}  // namespace

float LatticeHash(int32_t x, int32_t y, int32_t z) {
  uint32_t n = 17u * static_cast<uint32_t>(x) + 23u * static_cast<uint32_t>(y) + 29u * static_cast<uint32_t>(z);
  n ^= n << 13;
  const uint32_t m = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
  return static_cast<float>(1.0 + static_cast<double>(m) * -9.313225746155e-10);
}

float fnoise3(const float* p) {
  const float px = Held(p[0]), py = Held(p[1]), pz = Held(p[2]);
  int32_t X = static_cast<int32_t>(std::floor(px) * static_cast<float>(kUnit));
  int32_t Y = static_cast<int32_t>(std::floor(py) * static_cast<float>(kUnit));
  int32_t Z = static_cast<int32_t>(std::floor(pz) * static_cast<float>(kUnit));
  const int32_t ix = static_cast<int32_t>(static_cast<float>(kUnit) * px);
  const int32_t iy = static_cast<int32_t>(static_cast<float>(kUnit) * py);
  const int32_t iz = static_cast<int32_t>(static_cast<float>(kUnit) * pz);

  float v[8];
  for (int i = 0; i < 8; ++i)
    v[i] = LatticeHash(X + kUnit * (i & 1), Y + kUnit * ((i >> 1) & 1), Z + kUnit * ((i >> 2) & 1));

  int32_t hs = kUnit;
  for (int level = 0; level < kLevels; ++level) {
    float sum = 0.0f;
    for (float c : v) sum += c;
    const float avg = 0.125f * sum;
    hs >>= 1;
    // For a coordinate of 0.3 the position is 3000: the first half step, 5000, leaves the bit
    // clear; the second, 2500, sets it and moves X to 2500.
    const int o = (X + hs < ix ? 1 : 0) | (Y + hs < iy ? 2 : 0) | (Z + hs < iz ? 4 : 0);
    const int32_t Xo = X + 2 * hs * (o & 1), Yo = Y + 2 * hs * ((o >> 1) & 1), Zo = Z + 2 * hs * ((o >> 2) & 1);
    const int32_t Xc = X + hs, Yc = Y + hs, Zc = Z + hs;
    const double A = static_cast<double>(hs) * 0.0001;
    const float* old = v;
    float next[8];
    // Index o ^ k is the corner across the axes set in k, so each mean takes the old corners
    // around that edge or face. The results go to next because later lines still read the old
    // corners.
    next[o] = old[o];
    next[o ^ 7] = Moved(avg, Xc, Yc, Zc, A);
    next[o ^ 6] = Moved(Mean(old[o], old[o ^ 2], old[o ^ 4], old[o ^ 6]), Xo, Yc, Zc, A);
    next[o ^ 5] = Moved(Mean(old[o], old[o ^ 1], old[o ^ 4], old[o ^ 5]), Xc, Yo, Zc, A);
    next[o ^ 3] = Moved(Mean(old[o], old[o ^ 1], old[o ^ 2], old[o ^ 3]), Xc, Yc, Zo, A);
    next[o ^ 1] = Moved(Mean(old[o], old[o ^ 1]), Xc, Yo, Zo, A);
    next[o ^ 2] = Moved(Mean(old[o], old[o ^ 2]), Xo, Yc, Zo, A);
    next[o ^ 4] = Moved(Mean(old[o], old[o ^ 4]), Xo, Yo, Zc, A);
    for (int i = 0; i < 8; ++i) v[i] = next[i];
    X += hs * (o & 1);
    Y += hs * ((o >> 1) & 1);
    Z += hs * ((o >> 2) & 1);
  }
  float sum = 0.0f;
  for (float c : v) sum += c;
  return 0.125f * sum;
}

}  // namespace KRVSphereFilterNS
