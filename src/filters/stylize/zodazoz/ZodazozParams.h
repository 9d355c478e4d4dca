// The parameters of the kaleidoscope, as the filter declares them and the renderer reads them.
#pragma once

#include <cstdint>

namespace ZodazozFilterNS {

inline constexpr uint32_t kCenterID = 0x7A0001;  // y under 0x7A0002
inline constexpr uint32_t kCenterYID = 0x7A0002;
inline constexpr uint32_t kSizeID = 0x7A0003;
inline constexpr uint32_t kRotationID = 0x7A0004;
inline constexpr uint32_t kStyleID = 0x7A0005;
inline constexpr uint32_t kFloatingCenterID = 0x7A0006;
// The half size of the area sample; described without a control, so always 0.
inline constexpr uint32_t kFootprintID = 0x7A0007;
inline constexpr uint32_t kUndistortID = 0x7A0008;
inline constexpr uint32_t kCenter2ID = 0x7A0009;  // y under 0x7A000A
inline constexpr uint32_t kCenter2YID = 0x7A000A;
inline constexpr uint32_t kSize2ID = 0x7A000B;
inline constexpr uint32_t kRotation2ID = 0x7A000C;
inline constexpr uint32_t kStyle2ID = 0x7A000D;
inline constexpr uint32_t kFloatingCenter2ID = 0x7A000E;
inline constexpr uint32_t kOutputID = 0x7A000F;
inline constexpr uint32_t kTileMixID = 0x7A0010;
inline constexpr uint32_t kTile2GroupStartID = 0x7A0011;
inline constexpr uint32_t kTile2GroupEndID = 0x7A0012;
inline constexpr uint32_t kApplyPixelChooserID = 0x7A0013;
inline constexpr uint32_t kStarCountID = 0x7A0014;
inline constexpr uint32_t kStarCount2ID = 0x7A0015;
// Described without controls, kept at their defaults.
inline constexpr uint32_t kSpareFirstID = 0x7A0016;
inline constexpr uint32_t kSpareLastID = 0x7A001B;
inline constexpr uint32_t kDisplacementID = 0x7A001C;
inline constexpr uint32_t kDispAngleID = 0x7A001D;
inline constexpr uint32_t kAntiAliasingID = 0x7A001E;
inline constexpr uint32_t kFlipSourceID = 0x7A001F;

// "Style" and "Style 2" items.
enum ZodazozStyle : int32_t {
  kUnfold, kWheel, kFishHead, kCanMeas, kFlipFlop, kFlower, kDiaCross, kFlipper, kStarlish, kWeb,
  kFivePointStar, kSixPointStar, kSevenPointStar, kNinePointStar, kTenPointStar, kVariableStar,
};
// "Output" items.
enum ZodazozOutput : int32_t {
  kTile1, kTile2, kTileMix, kTile1OverSource, kTile2OverSource, kTile1OverOutput, kTile2OverOutput,
  kSingleTile1, kSingleTile2,
};
// "Flip Source" items.
enum ZodazozFlip : int32_t { kFlipNone, kFlipHorizontal, kFlipVertical, kFlipBoth };
// "Anti-Aliasing" items.
enum ZodazozAntiAliasing : int32_t { kStandard, kSmoother };
// "Apply Pixel Chooser" items: the role of the chooser's weight map.
enum ZodazozChooserRole : int32_t { kChooserUndistortion, kChooserDisplacement, kChooserTileMix };

}  // namespace ZodazozFilterNS
