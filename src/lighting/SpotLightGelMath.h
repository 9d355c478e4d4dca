// The arithmetic of a spot light's gel, apart from the light: the 24.8 conversion, the row and
// column tables by offset along and across the aim, the per-pixel column of an unclamped cone,
// the two ways of sampling the gel and the gel's luminance.
#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

class FixedLookupTable;
class PixWorld;

namespace spotgel {

// A pixel's gel factor on the light values: the luminance, 1 = full, in the float build; a
// 16.16 factor of at most 65536 in the integer builds.
#if defined(KRV_BUILD_FLOAT)
using GelFactor = float;
#else
using GelFactor = uint32_t;
#endif

// 256 v truncated toward zero, limited to the 32-bit range; NaN gives 0.
int32_t Fix(double v);
// a - b limited to the 32-bit range.
int32_t SubtractLimited(int64_t a, int64_t b);

// What the row and column tables are made from: the light's height over the plane, its aim
// (ground and slant distances), the footprint's width across the aim and the cone's half
// angle (radians), the gel's size in rows (doubled with fields) and columns, its centre (24.8)
// and the row step.
struct GelProjection {
  double lightHeight = 0, aimGroundDistance = 0, aimDistance = 0, footprintWidth = 0, halfConeAngle = 0;
  int32_t gelRows = 0, gelWidth = 0, gelCenterX = 0, gelCenterY = 0, lineStep = 1;
  bool unclampedCone = false;  // the column table is then left as it is
};

// Entries i = 0 .. 2R for offsets t = i - R, entry 2R + 1 repeating entry 2R.
void FillGelTables(const GelProjection& g, FixedLookupTable& rows, FixedLookupTable& columns);

// The gel column (24.8) of an unclamped cone: the sine of the angle across the axis as a
// fraction of the cone's chord, from the centre.
int32_t UnclampedGelColumn(float along, float across, float heightSquared, int32_t gelWidth, float chordFactor,
                           int32_t gelCenterX);

// The gel at a 24.8 point (row, column): the nearest pixel, truncated toward zero, or
// transparent outside; bilinear, with neighbours outside the gel transparent and points a
// pixel or more outside transparent.
Pix NearestGelPixel(const PixWorld* gel, int32_t y, int32_t x);
Pix BilinearGelPixel(const PixWorld* gel, int32_t y, int32_t x);

// The gel's luminance times its alpha: 77/256 red + 150/256 green + 29/256 blue, 1 = full (the
// integer builds: 256 = full in the 8-bit build, 32768 in the 16-bit build).
GelFactor GelLuminance(const Pix& p);

}  // namespace spotgel
