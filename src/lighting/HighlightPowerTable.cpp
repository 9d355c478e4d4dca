#include <cmath>

#include "lighting/KRVLight.h"

namespace {
// One hundredth of 2^-15 in single precision: where the highlight counts as gone.
constexpr float kSpecularFloor = 3.0517578e-7f;
}  // namespace

void KRVSpecularTable::Build(float power) {
  const float x0 = std::pow(kSpecularFloor, 1.0f / power);
  const float step = (1.0f - x0) / 100.0f;
  mTable[0] = x0;
  mTable[1] = step;
  mTable[2] = 1.0f / step;
  mTable[3] = step * 100.0f;
  for (int i = 0; i < kEntries; ++i) {
    const float v = std::pow(x0 + float(i) * step, power);
    mTable[size_t(kFirstEntry + i)] = std::isnan(v) ? 1.0f : std::fmin(v, 1.0f);
  }
  mTable[kSize - 1] = 1.0f;
}
