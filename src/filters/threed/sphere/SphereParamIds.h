// The identifiers "KRV Sphere" declares and its renderer reads.
#pragma once

#include <cstdint>

namespace KRVSphereFilterNS {

inline constexpr int32_t kFilterID = 268;

inline constexpr uint32_t kRenderID = 0x8E006F;  // 0 "Front & Back", 1 "Front Only", 2 "Back Only"
inline constexpr uint32_t kLightDirectionID = 0x8E0070;
inline constexpr uint32_t kLightDepthID = 0x8E0071;
inline constexpr uint32_t kRoughnessID = 0x8E0072;
inline constexpr uint32_t kRadiusID = 0x8E0079;
inline constexpr uint32_t kReflectiveID = 0x8E007A;
inline constexpr uint32_t kReflectionMapID = 0x8E007B;
inline constexpr uint32_t kInternalShadowsID = 0x8E007C;
inline constexpr uint32_t kTransparencyFalloffID = 0x8E007D;
inline constexpr uint32_t kRotationXID = 0x8E007E;
inline constexpr uint32_t kRotationYID = 0x8E007F;
inline constexpr uint32_t kRotationZID = 0x8E0080;
inline constexpr uint32_t kOffsetID = 0x8E0081;  // Y under the next identifier
inline constexpr uint32_t kAmbientID = 0x84000C;
inline constexpr uint32_t kDiffuseID = 0x84000D;
inline constexpr uint32_t kSpecularID = 0x84000E;

inline constexpr int32_t kRenderFrontOnly = 1;
inline constexpr int32_t kRenderBackOnly = 2;

}  // namespace KRVSphereFilterNS
