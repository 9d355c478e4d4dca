/*
 * Computes a frame's alpha lookup ahead of the row pass, so that a pixel costs one read instead of
 * a curve evaluation. The constructor walks the positions, gets a raw value for each from the
 * build's entry function and then limits it to what a channel may hold. The float build and the
 * integer builds compile separate helpers for these two steps.
 */
#include "filters/image/alphamap/AlphaMapTable.h"

#include <cmath>

#include "params/curve/GraphData.h"
#include "platform/math/Saturate.h"

namespace AlphaMapFilterNS {

int FloatTableIndex(float alpha) {
  const float position = alpha * 32768.0f;
  if (!(position > 0.0f)) return 0;  // negative or NaN
  // Catches infinity and large values before the cast to int, which could not hold them.
  if (position >= 32767.5f) return 32768;
  // The sum is made in double: in float, the value just below 0.5 plus 0.5 would round up to 1 and
  // read the wrong entry.
  return int(double(position) + 0.5);
}

// At t = 0.25, e is 0.5 and the result 0.25 * 2 = 0.5, half the height.
double SmoothTent(double t) {
  if (t < 0.0) return 0.0;
  if (t >= 0.5) return 1.0;
  const double e = 2.0 * t;
  return e * e * (3.0 - 2.0 * e);
}

namespace {

#if defined(KRV_BUILD_FLOAT)

// Held to 0 .. 1 in a form that sends NaN to 0.
float HeldToUnit(float v) {
  if (v >= 1.0f) return 1.0f;
  if (!(v > 0.0f)) return 0.0f;
  return v;
}

float FloatEntry(int curveItem, float c, const GraphData& curve, int i) {
  const float d = float(i) * (1.0f / 32768.0f);
  const float t = d <= 0.5f ? d : 1.0f - d;
  switch (curveItem) {
    case kTriangular: return 2.0f * c * t;
    case kSmooth: return float(SmoothTent(double(t)) * double(c));
    case kCustom: return c * curve.InterpolatedValue(float(i) * kCurveStep);
    default: return d;
  }
}

#else

// A value on the build's scale as a whole level: truncated, then held to 0 .. white (NaN: 0).
BuildTraits::Channel Level(double v) {
  const int32_t level = TruncateToInt32(v);
  if (level >= int32_t(kBuildWhiteLevel)) return BuildTraits::Channel(kBuildWhiteLevel);
  if (level <= 0) return 0;
  return BuildTraits::Channel(level);
}

// Level `level` of 0 .. white on the build's scale; the tent turns at the middle level.
double LevelEntry(int curveItem, double c, const GraphData& curve, int level) {
  constexpr double kWhite = double(kBuildWhiteLevel);
#if defined(KRV_BUILD_8BIT)
  // The peak is at level 128, where the triangle gives 256 at full output and is held to 255;
  // levels 127 and 129 give 254 and 252.
  const double t = level <= 128 ? double(level) : 255.0 - double(level);  // in levels
  const float position = float(level);
#else
  const double d = double(level) / kWhite;
  const double t = (d <= 0.5 ? d : 1.0 - d) * kWhite;
  const float position = float(level) * kCurveStep;
#endif
  switch (curveItem) {
    case kTriangular: return t * 2.0 * c;
    case kSmooth: return SmoothTent(t / kWhite) * c * kWhite;
    case kCustom: return c * double(curve.InterpolatedValue(position)) * kWhite;
    default: return double(level);
  }
}

#endif

}  // namespace

AlphaTable::AlphaTable(int curveItem, float outputLevel, const GraphData& curve) {
#if defined(KRV_BUILD_FLOAT)
  const float c = outputLevel / 255.0f;
  mEntries.resize(kFloatPositions);
  for (int i = 0; i < kFloatPositions; ++i) mEntries[size_t(i)] = HeldToUnit(FloatEntry(curveItem, c, curve, i));
#else
  const double c = double(outputLevel) / 255.0;
  // One entry more than the white level, since white itself is looked up too; the 8-bit Map
  // indexes with alpha unchecked and relies on this size.
  mEntries.resize(size_t(kBuildWhiteLevel) + 1);
  for (int level = 0; level <= int(kBuildWhiteLevel); ++level)
    mEntries[size_t(level)] = Level(LevelEntry(curveItem, c, curve, level));
#endif
}

}  // namespace AlphaMapFilterNS
