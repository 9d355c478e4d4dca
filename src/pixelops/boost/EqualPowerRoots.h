#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"

// The integer builds' equal-power boost: channel curves through a table of truncated square
// roots, on the build's own channel values. The 8-bit table has 65026 entries (one per value
// of (t² + b²) >> 1), the 16-bit one 65537 (one per value of (t² + b²) >> 15).
namespace EqualPowerRoots {

using Channel = PixelTraits<Pix>::Channel;

#if defined(KRV_BUILD_8BIT)
inline constexpr size_t kEntries = 65026;
#elif defined(KRV_BUILD_16BIT)
inline constexpr size_t kEntries = 65537;
#else
inline constexpr size_t kEntries = 0;  // the float build takes its roots directly
#endif

// Entry i of the table: trunc(√i) in the 8-bit build; (trunc(√i) × 257) >> 1 while
// √i < 255, else 32768, in the 16-bit build.
inline uint32_t Entry(uint32_t i) {
  const uint32_t r = uint32_t(std::sqrt(double(i)));
#if defined(KRV_BUILD_16BIT)
  return r < 255 ? (r * 257) >> 1 : 32768;
#else
  return r;
#endif
}

inline void Build(std::vector<Channel>& table) {
  table.resize(kEntries);
  for (size_t i = 0; i < kEntries; ++i) table[i] = Channel(Entry(uint32_t(i)));
}

// The table entry, or the same value computed when no table is built.
inline uint32_t Lookup(const std::vector<Channel>& table, uint32_t i) {
  return table.size() == kEntries ? uint32_t(table[i]) : Entry(i);
}

// Channel words above full scale count as full, so the index stays inside the table.
inline uint32_t Limited(uint32_t v) { return v < uint32_t(BuildTraits::kWhiteLevel) ? v : uint32_t(BuildTraits::kWhiteLevel); }

// The positive curve of channels b and t; equal channels keep their value.
inline uint32_t Positive(const std::vector<Channel>& table, uint32_t b, uint32_t t) {
  if (b == t) return b;
  b = Limited(b);
  t = Limited(t);
#if defined(KRV_BUILD_16BIT)
  return Lookup(table, (t * t + b * b) >> 15);
#else
  return Lookup(table, (t * t + b * b) >> 1);
#endif
}

// The negative curve: the positive one on the complements. The 16-bit build takes this
// root directly in single precision.
inline uint32_t Negative(const std::vector<Channel>& table, uint32_t b, uint32_t t) {
  if (b == t) return b;
  b = Limited(b);
  t = Limited(t);
#if defined(KRV_BUILD_16BIT)
  (void)table;
  const uint32_t cb = 32768 - b, ct = 32768 - t;
  return 32768 - uint32_t(std::sqrt(float((ct * ct + cb * cb) >> 1)));
#else
  const uint32_t cb = 255 - b, ct = 255 - t;
  return 255 - Lookup(table, (ct * ct + cb * cb) >> 1);
#endif
}

}  // namespace EqualPowerRoots
