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

float KRVSpecularTable::At(float r) const {
  if (!(r > mTable[0])) return 0.0f;  // below the start, or not a number
  // r is above x0 here, so neither operand is a NaN and a comparison does what fmin would,
  // without its library call.
  const float above = r - mTable[0];
  float v = (above < mTable[3] ? above : mTable[3]) * mTable[2];
  if (!(v >= 0.0f)) return 0.0f;  // a table built from a power that is not a number
  if (v > float(kEntries - 1)) v = float(kEntries - 1);
  const int i = int(v);
  const float* e = &mTable[size_t(kFirstEntry + i)];
  return e[0] + (e[1] - e[0]) * (v - float(i));
}
