// The parameters of "KRV Super Shadow" beyond those every drop shadow declares.
#pragma once

#include <cstdint>

namespace supershadow {

inline constexpr uint32_t kColor2ID = 0x8E0097;
inline constexpr uint32_t kColor3ID = 0x8E0098;
inline constexpr uint32_t kPoint1ID = 0x8E0099;  // each point's y under the next identifier
inline constexpr uint32_t kPoint2ID = 0x8E009B;
inline constexpr uint32_t kPoint3ID = 0x8E009D;
inline constexpr uint32_t kFadeOnWhiteID = 0x8E009F;
inline constexpr uint32_t kCompositeID = 0x8E00A0;
inline constexpr uint32_t kNoiseGroupStartID = 0x920017;
inline constexpr uint32_t kNoiseGroupEndID = 0x920018;

inline constexpr const char* kCompositeItems =
    "Matte Shadow Front|Matte Shadow Back|Matte Inverse Shadow Front|Matte Inverse Shadow Back";

}  // namespace supershadow
