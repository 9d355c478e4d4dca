// Twister's own parameter identifiers.
#pragma once

#include <cstdint>

namespace TwisterFilterNS {

inline constexpr uint32_t kBacksideID = 0x71003F;
inline constexpr uint32_t kShadingID = 0x710094;
inline constexpr uint32_t kCenterID = 0x710095;  // y at 0x710096
inline constexpr uint32_t kAxisID = 0x710097;
inline constexpr uint32_t kUseBackgroundID = 0x7100B4;
inline constexpr uint32_t kBackgroundColorID = 0x7100B5;

}  // namespace TwisterFilterNS
