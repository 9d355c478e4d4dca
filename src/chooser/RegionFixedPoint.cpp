#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chooser/ChooserRegion.h"
#include "platform/math/LookupTables.h"

uint64_t IntegerSquareRoot(uint64_t value) {
  // The double root may be one off either way for values beyond 2^52; every root fits 32
  // bits, so the squares below cannot wrap.
  constexpr uint64_t kLargestRoot = 0xFFFFFFFFull;
  uint64_t r = std::min(uint64_t(std::sqrt(double(value))), kLargestRoot);
  while (r * r > value) --r;
  while (r < kLargestRoot && (r + 1) * (r + 1) <= value) ++r;
  return r;
}

namespace {

// atan(num / den) for 0 <= num <= den, in 16.16 degrees. The 16.16 ratio keeps its precision
// by the size of the divisor.
int32_t ArcTanOfRatio(int64_t num, int64_t den) {
  int64_t ratio;
  if (den < (1 << 14)) {
    ratio = (num << 16) / den;
  } else if (den < (1 << 16)) {
    ratio = (num << 14) / ((den + 3) >> 2);
  } else if (den < (1 << 18)) {
    ratio = (num << 12) / ((den + 15) >> 4);
  } else {
    ratio = int64_t(float(num) / float(den) * 65536.0f);
  }
  return gFixedArcTanDegrees.Lookup(int32_t(ratio));
}

constexpr int32_t kDegrees90 = 90 << 16;
constexpr int32_t kDegrees180 = 180 << 16;

}  // namespace

int32_t FixedArcTan2Degrees(int32_t v, int32_t h) {
  if (v == 0 && h == 0) return 0;
  gFixedArcTanDegrees.Initialize();
  const int64_t av = std::llabs(int64_t(v)), ah = std::llabs(int64_t(h));
  // Near the horizontal axis the horizontal magnitude divides; it is raised by one so that
  // the ratio stays below 1.
  const bool byHorizontal = ah >= av;
  const int32_t t = byHorizontal ? ArcTanOfRatio(av, ah + 1) : ArcTanOfRatio(ah, av);
  if (h >= 0 && v >= 0) return byHorizontal ? t : kDegrees90 - t;
  if (h < 0 && v >= 0) return byHorizontal ? kDegrees180 - t : kDegrees90 + t;
  if (h >= 0) return byHorizontal ? -t : -kDegrees90 + t;
  return byHorizontal ? -kDegrees180 + t : -kDegrees90 - t;
}
