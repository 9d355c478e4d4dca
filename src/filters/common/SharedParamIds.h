// Parameter identifiers that the filters of several families declare alike.
#pragma once

#include <cstdint>

namespace familyparams {

// The preset header is stored under this identifier whatever its row says.
inline constexpr uint32_t kPresetHeaderStoredID = 0x840013;
inline constexpr uint32_t kShowOverlayControlsID = 0x84002E;
inline constexpr uint32_t kMixWithOriginalID = 0x74;
inline constexpr uint32_t kKindID = 0x8F001B;
inline constexpr uint32_t kFalloffID = 0x8F0022;
inline constexpr uint32_t kInterpolationID = 0x8F0023;

}  // namespace familyparams
