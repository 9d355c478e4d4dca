#pragma once

#include <cstdint>

namespace KRVPageTurnFilterNS {

inline constexpr int32_t kFilterID = 288;

inline constexpr uint32_t kFoldEdgePositionID = 0x8E0083;  // y under the next identifier
inline constexpr uint32_t kFoldDirectionID = 0x8E0085;
inline constexpr uint32_t kFoldRadiusID = 0x8E0086;
inline constexpr uint32_t kLightDirectionID = 0x8E0087;
inline constexpr uint32_t kBackFaceID = 0x8E0088;
inline constexpr uint32_t kPaperColorID = 0x8E0089;
inline constexpr uint32_t kRenderID = 0x8E006F;
inline constexpr uint32_t kLightIntensityID = 0x8E008A;

// "Render" items; any other stored value acts as the first.
enum RenderMode : int { kFrontAndBack = 0, kBackOnly = 1, kFrontOnly = 2 };

}  // namespace KRVPageTurnFilterNS
