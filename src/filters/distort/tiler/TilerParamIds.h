// The parameter identifiers of "KRV Tiler", shared by the filter and its renderer.
#pragma once

#include <cstdint>

namespace TilerFilterNS {

inline constexpr int32_t kFilterID = 239;

inline constexpr uint32_t kScaleXID = 0x8E0019;
inline constexpr uint32_t kScaleYID = 0x8E001E;
inline constexpr uint32_t kLockScaleID = 0x8E000B;
inline constexpr uint32_t kCenterID = 0x8E001B;  // Y under the next identifier
inline constexpr uint32_t kCenterYID = 0x8E001C;
inline constexpr uint32_t kSoftnessID = 0x8E001F;
inline constexpr uint32_t kFlipID = 0x8E001D;
inline constexpr uint32_t kTransparencyID = 0x8E0021;
inline constexpr uint32_t kBlendWithOriginalID = 0x840023;
// Described but shown by no control, so they always read their defaults: the vertical tile
// factor in percent and the largest half-size of the sampling box.
inline constexpr uint32_t kVerticalFactorID = 0x8E001A;
inline constexpr uint32_t kBoxLimitID = 0x8E0020;

// "Flip" items.
enum FlipMode : int32_t { kRepeat = 0, kCheckerFlipH = 1, kCheckerFlipV = 2, kUnfold = 3, kChecker180 = 4 };
// "Transparency" items.
enum Transparency : int32_t { kNone = 0, kOddCheckers = 1, kEvenCheckers = 2 };

}  // namespace TilerFilterNS
