// The parameters of the streak scatter, as the filter declares them and the renderer reads them.
#pragma once

#include <cstdint>

namespace KRVZururivivaFilterNS {

inline constexpr uint32_t kAmountID = 0x7A0068;
inline constexpr uint32_t kRightTwistID = 0x7A0069;
inline constexpr uint32_t kLeftTwistID = 0x7A006A;
// The amount and twists at the end of the shutter interval: written into the render's key
// frame by the filter, without controls or descriptions.
inline constexpr uint32_t kShutterAmountID = 0x7A006B;
inline constexpr uint32_t kShutterRightTwistID = 0x7A006C;
inline constexpr uint32_t kShutterLeftTwistID = 0x7A006D;
inline constexpr uint32_t kRandomSeedID = 0x7A006E;
inline constexpr uint32_t kMotionBlurOnID = 0x7A006F;
inline constexpr uint32_t kShutterAngleID = 0x7A0070;
// Described without controls: the renderer base's mix (always 0) and a spare popup.
inline constexpr uint32_t kUnusedMixID = 0x7A0008;
inline constexpr uint32_t kUnusedPopupID = 0x8E000C;

}  // namespace KRVZururivivaFilterNS
