// "KRV Alpha Map"'s table for one frame: the new alpha of every alpha the build can hold,
// from the triangular tent, the smooth tent or the drawn curve, scaled by "Output Level".
// The float build looks alpha up at the nearest of 32769 positions; the 8-bit build holds one
// whole level per level, the 16-bit build one per level 0 .. 32768.
#pragma once

#include <cstddef>
#include <vector>

#include "image/BuildPixel.h"

struct GraphData;

namespace AlphaMapFilterNS {

// "Alpha Map"'s items. Any other value keeps alpha as it is.
enum AlphaMapCurve : int { kTriangular = 0, kSmooth = 1, kCustom = 2 };

inline constexpr int kFloatPositions = 32769;
// The curve's axis (0 .. 255) per float position: 255 / 32768.
inline constexpr float kCurveStep = 0.0077819824f;

// The position in the float table that an alpha reads: the nearest of 0 .. 32768, where
// alpha beyond 0 .. 1 reads the end and NaN reads 0.
int FloatTableIndex(float alpha);

// The smooth tent's rise: 0 below 0, 1 from the middle on, the smoothstep of 2t between.
double SmoothTent(double t);

class AlphaTable {
 public:
  using Entry = BuildTraits::Channel;

  // `outputLevel`: "Output Level" (255 keeps the curve's height). Allocation failure throws.
  AlphaTable(int curveItem, float outputLevel, const GraphData& curve);

  size_t Size() const { return mEntries.size(); }
  Entry At(size_t i) const { return mEntries[i]; }
  // The new alpha of an alpha.
  Entry Map(Entry alpha) const {
#if defined(KRV_BUILD_FLOAT)
    return mEntries[size_t(FloatTableIndex(alpha))];
#elif defined(KRV_BUILD_8BIT)
    return mEntries[alpha];
#else
    return mEntries[alpha < Entry(kBuildWhiteLevel) ? alpha : Entry(kBuildWhiteLevel)];
#endif
  }

 private:
  std::vector<Entry> mEntries;
};

}  // namespace AlphaMapFilterNS
