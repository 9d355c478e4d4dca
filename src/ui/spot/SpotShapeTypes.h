// Kinds and identifiers shared by the spot geometry, its parameter group and its overlay.
#pragma once

#include <cstdint>

// The first seven are the "Spot Shape" popup items (0-based); the rest are what InitSpotShape
// turns a shape into.
enum KRVSpotShape : int32_t {
  kSpotTriangle = 0,
  kSpotQuadrilateral = 1,
  kSpotEllipse = 2,
  kSpotCircle = 3,
  kSpotRectangle = 4,
  kSpotParallelogram = 5,
  kSpotNone = 6,
  kSpotConvexQuad = 7,
  kSpotConcaveQuad = 8,
  kSpotCrossedQuad = 9,
  kSpotSegment = 10,
  kSpotPoint = 11,
};

// The "Rotate About" popup items (0-based).
enum KRVSpotRotationAnchor : int32_t {
  kRotateAboutCenter = 0,
  kRotateAboutPoint1 = 1,
  kRotateAboutPoint2 = 2,
  kRotateAboutPoint3 = 3,
  kRotateAboutPoint4 = 4,
};

namespace SpotShapeParams {
inline constexpr uint32_t kGroupStart = 0x920027;
inline constexpr uint32_t kGroupEnd = 0x920028;
inline constexpr uint32_t kShape = 0x920029;
// X components; each Y is X + 1.
inline constexpr uint32_t kPosition1 = 0x92002A;
inline constexpr uint32_t kPosition2 = 0x92002C;
inline constexpr uint32_t kPosition3 = 0x92002E;
inline constexpr uint32_t kPosition4 = 0x920030;
inline constexpr uint32_t kOffset = 0x92008D;
inline constexpr uint32_t kBorderWidth = 0x920032;
inline constexpr uint32_t kBorderPosition = 0x920033;
inline constexpr uint32_t kAngle = 0x920034;
inline constexpr uint32_t kRotateAbout = 0x920035;
inline constexpr uint32_t kCornerRounding = 0x920036;
inline constexpr uint32_t kShowOverlayControls = 0x84002E;
}  // namespace SpotShapeParams
