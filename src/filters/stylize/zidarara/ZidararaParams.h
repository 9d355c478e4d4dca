// The parameter identifiers of "KRV Zidarara" and the numbering of its popups.
#pragma once

#include <cstdint>

namespace ZidararaFilterNS {

inline constexpr uint32_t kExpandRightID = 0x7A0035;
inline constexpr uint32_t kExpandLeftID = 0x7A0036;
inline constexpr uint32_t kExpandDownID = 0x7A0037;
inline constexpr uint32_t kExpandUpID = 0x7A0038;
inline constexpr uint32_t kLockExpandID = 0x7A0039;
inline constexpr uint32_t kTileTypeID = 0x7A003A;
inline constexpr uint32_t kBlendBordersID = 0x7A003B;
inline constexpr uint32_t kSeedID = 0x7A003C;
inline constexpr uint32_t kModeID = 0x7A003D;
inline constexpr uint32_t kTileTopLeftID = 0x7A003E;  // y under the next identifier
inline constexpr uint32_t kTileBotRightID = 0x7A0040;
inline constexpr uint32_t kUnusedCheckboxID = 0x7A0042;
inline constexpr uint32_t kOffsetID = 0x7A0043;
inline constexpr uint32_t kHardEdgesID = 0x7A0045;

// "Mode" items, 0-based.
inline constexpr int kModeExpand = 0;
inline constexpr int kModeCropAndFill = 1;

// Tile types, 1-based: the "Tile Type" item + 1.
enum TileType : int {
  kRepeat = 1,
  kCheckerFlipH,
  kCheckerFlipV,
  kUnfold,
  kChecker180,
  kCheckerFlip45,
  kChecker90CW,
  kChecker90CCW,
  kRosette,
  kRandom,
  kNone,
};

}  // namespace ZidararaFilterNS
