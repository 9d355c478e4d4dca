// The parameter identifiers of "KRV Cylinder" that its filter and its renderer share.
#pragma once

#include <cstdint>

namespace KRVCylinderFilterNS {

inline constexpr uint32_t kRadiusID = 0x8E008B;
inline constexpr uint32_t kPositionXID = 0x8E0081;
inline constexpr uint32_t kPositionYID = 0x8E0082;
inline constexpr uint32_t kPositionZID = 0x8E008C;
inline constexpr uint32_t kOffsetID = 0x8E008D;  // y under the next identifier
inline constexpr uint32_t kRotationXID = 0x8E007E;
inline constexpr uint32_t kRotationYID = 0x8E007F;
inline constexpr uint32_t kRotationZID = 0x8E0080;
inline constexpr uint32_t kLensAngleID = 0x8E006E;
inline constexpr uint32_t kRenderID = 0x8E006F;
inline constexpr uint32_t kLightDirectionID = 0x8E0070;
inline constexpr uint32_t kLightDepthID = 0x8E0071;
inline constexpr uint32_t kAmbientID = 0x84000C;
inline constexpr uint32_t kDiffuseID = 0x84000D;
inline constexpr uint32_t kSpecularID = 0x84000E;
inline constexpr uint32_t kRoughnessID = 0x8E0072;

// The items of "Render", 0-based; a value outside them draws as the first.
enum RenderChoice : int32_t { kRenderFull = 0, kRenderOutside = 1, kRenderInside = 2 };

}  // namespace KRVCylinderFilterNS
