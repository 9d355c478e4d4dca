#include "filters/particle/mrmercury/MrMercuryTables.h"

#include <cmath>

#include "platform/math/Saturate.h"

namespace MrMercuryFilterNS {

namespace {

constexpr double kInt32Edge = 2147483647.0;

// The angle the lookup truncates, brought into the 32-bit range when it would leave it.
// Angles inside keep their value: the interpolation from trunc(φ − 0.5) depends on it. An
// infinite angle has no remainder: it reads entry 0, as one that is not a number does.
double Reduced(double angle, double offset, double period) {
  if (std::fabs(angle - offset) < kInt32Edge) return angle;
  const double r = std::fmod(angle, period);
  return std::isnan(r) ? 0.0 : r;
}

template <class Table>
float Lookup(const Table& t, double angle, bool highQuality, int mask) {
  if (std::isnan(angle)) return float(t[0]);
  const double period = double(mask + 1);
  if (!highQuality) {
    const double a = Reduced(angle, 0.0, period);
    return float(t[size_t(int32_t(a) & mask)]);
  }
  const double a = Reduced(angle, 0.5, period);
  const int32_t i = int32_t(a - 0.5);
  const double w = a - double(i);
  return float((1.0 - w) * double(t[size_t(i & mask)]) + w * double(t[size_t((i + 1) & mask)]));
}

SineTable BuildSine() {
  SineTable s{};
  s[0] = 0.0f;
  for (int i = 1; i <= 512; ++i) s[size_t(i)] = float(std::sin(double(i) * 0.0122718463));
  return s;
}

}  // namespace

const SineTable& MercurySineTable() {
  static const SineTable table = BuildSine();
  return table;
}

uint32_t NoiseSeedOf(float direction) {
  const uint32_t seed = uint32_t(TruncateToInt32(double(direction * 7.0f + 1.0f))) & 0xffffu;
  return seed == 0 ? 666u : seed;
}

NoiseTable MakeNoiseTable(float direction) {
  NoiseTable n{};
  uint32_t state = NoiseSeedOf(direction);
  for (auto& entry : n) {
    state = state * 1103515245u + 12345u;
    entry = int32_t((state >> 16) & 0x7fffu) + 0x2000;
  }
  for (int pass = 0; pass < 4; ++pass) {
    n[0] = (n[0] + n[1]) / 2;
    for (size_t i = 1; i < 256; ++i) n[i] = (n[i] + n[(i + 1) & 255]) / 2;
  }
  return n;
}

float SineAt(const SineTable& s, double phi, bool highQuality) { return Lookup(s, phi, highQuality, 511); }

float NoiseAt(const NoiseTable& n, double psi, bool highQuality) { return Lookup(n, psi, highQuality, 255); }

}  // namespace MrMercuryFilterNS
