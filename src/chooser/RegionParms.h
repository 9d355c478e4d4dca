#pragma once

#include <cstdint>

#include "chooser/PcParms.h"
#include "image/PixWorld.h"
#include "platform/math/Geometry.h"

class Host;
class BaseKeyFrame;

// The part of a box region that is chosen.
enum RegionOfInterest : int32_t {
  kRegionInsideRectangle = 0,
  kRegionOutsideRectangle = 1,
  kRegionInsideOval = 2,
  kRegionOutsideOval = 3,
  kRegionEverything = 4,
};

// Key-frame entries of the region chooser.
inline constexpr uint32_t kRegionKindEntry = 3053;
inline constexpr uint32_t kRegionReverseEntry = 3057;
inline constexpr uint32_t kRegionStretchEntry = 144;
inline constexpr uint32_t kRegionCenterXEntry = 113;
inline constexpr uint32_t kRegionCenterYEntry = 114;
inline constexpr uint32_t kRegionLowEntry = 107;       // fractions of the width
inline constexpr uint32_t kRegionHighEntry = 108;
inline constexpr uint32_t kRegionSoftnessEntry = 109;
inline constexpr uint32_t kRegionStartAngleEntry = 110;  // degrees
inline constexpr uint32_t kRegionEndAngleEntry = 111;
inline constexpr uint32_t kRegionAngleSoftnessEntry = 112;
inline constexpr uint32_t kRegionPoint1XEntry = 694;   // fractions of the width, then height
inline constexpr uint32_t kRegionPoint1YEntry = 695;
inline constexpr uint32_t kRegionPoint2XEntry = 696;
inline constexpr uint32_t kRegionPoint2YEntry = 697;
inline constexpr uint32_t kRegionFeatherEntry = 698;   // full-resolution pixels

// The settings of a rectangle or oval between two corners (vertical first, in pixels), grown
// by half a pixel on every side, with feather as the width of its soft edge.
PcParms MakeRegionParms(RegionOfInterest region, Vector2 corner1, Vector2 corner2, float feather);

// The region chooser's settings from a key frame; world gives the width and height that the
// key frame's fractions are of. host may be null (square pixels, no downsampling, no fields).
PcParms MakeRegionParms(Host* host, BaseKeyFrame& keyFrame, const PixWorld& world);
PcParms MakeRegionParms(Host* host, BaseKeyFrame& keyFrame, int width, int height);
