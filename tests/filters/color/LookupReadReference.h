// The float table read written out directly, for checking the colour filters' vector reads bit
// for bit: clamp to 0..1 (NaN to 0), the entry below and the weight of the next.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "filters/color/common/ColorLookupTable.h"

#if defined(KRV_BUILD_FLOAT)

namespace colortest {

inline float DirectRead(const float* table, float v) {
  const float c = std::isnan(v) ? 0.0f : v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
  const float p = 32768.0f * c;
  const int i = int(std::floor(p));
  const float w = p - float(i);
  return (1.0f - w) * table[size_t(i)] + w * table[size_t(i) + 1];
}

inline float DirectRead(const std::vector<float>& table, float v) { return DirectRead(table.data(), v); }

inline uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// A full float table of a smooth curve with values past 0..1 and both signs.
inline std::vector<float> Curve(float phase) {
  std::vector<float> table(colorlut::kTableLength);
  for (size_t k = 0; k < table.size(); ++k) table[k] = std::sin(float(k) * 0.0007f + phase) * 1.5f;
  return table;
}

// Channel values that probe the read: NaN, signed zeros, infinities, the ends of the table
// and just inside them, then an even sweep of 0..1.
inline std::vector<float> AwkwardInputs(int sweep) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  std::vector<float> inputs = {nan,  -nan, 0.0f,      -0.0f, 1.0f,  -1.0f, inf, -inf, 1.0f + 1e-7f, 5.0f,
                               1e-9f, std::nextafter(1.0f, 0.0f), 0.5f, 1.0f / 3.0f, 32767.5f / 32768.0f};
  for (int k = 0; k <= sweep; ++k) inputs.push_back(float(k) / float(sweep));
  return inputs;
}

}  // namespace colortest

#endif
