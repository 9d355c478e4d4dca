// The identifiers of "KRV Ripple Pulse"'s own parameters and its "Bump Map Type" items, shared
// by the filter, its renderer and their tests.
#pragma once

#include <cstdint>

namespace RipplePulseFilterNS {

inline constexpr int32_t kFilterID = 232;

inline constexpr uint32_t kCenterID = 0x8E0046;  // Y under the next identifier
inline constexpr uint32_t kPulseID = 0x8E0048;
inline constexpr uint32_t kTimeSpanID = 0x8E0049;
inline constexpr uint32_t kAmplitudeID = 0x8E004A;
inline constexpr uint32_t kRenderBumpMapID = 0x8E004B;
inline constexpr uint32_t kBumpMapTypeID = 0x8E004C;

// "Bump Map Type" items.
enum BumpMapType : int { kBumpAlpha = 0, kBumpLuma = 1 };

}  // namespace RipplePulseFilterNS
