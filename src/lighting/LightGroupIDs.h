// The identifiers of the shared light parameter group.
#pragma once

#include <cstdint>

namespace lightgroup {

inline constexpr uint32_t kLightOnID = 0x840001;
inline constexpr uint32_t kGeometryGroupID = 0x840002;
inline constexpr uint32_t kLightTypeID = 0x840003;
inline constexpr uint32_t kElevationID = 0x840004;
inline constexpr uint32_t kDirectionID = 0x840005;
inline constexpr uint32_t kPositionID = 0x840006;  // horizontal half; the vertical one follows
inline constexpr uint32_t kPositionYID = 0x840007;
inline constexpr uint32_t kGeometryGroupEndID = 0x840008;
inline constexpr uint32_t kPropertiesGroupID = 0x840009;
inline constexpr uint32_t kIntensityID = 0x84000A;
inline constexpr uint32_t kColorID = 0x84000B;
inline constexpr uint32_t kAmbientID = 0x84000C;
inline constexpr uint32_t kDiffuseID = 0x84000D;
inline constexpr uint32_t kSpecularID = 0x84000E;
inline constexpr uint32_t kSpecularSpreadID = 0x84000F;
inline constexpr uint32_t kMetallicID = 0x840010;
inline constexpr uint32_t kNoiseID = 0x840011;
inline constexpr uint32_t kPropertiesGroupEndID = 0x840012;
inline constexpr uint32_t kUseHostLightsID = 0x84002F;
// Tuning of the host lights; no filter gives them a control, so renders read their defaults.
inline constexpr uint32_t kTuningFlagID = 0x840030;
inline constexpr uint32_t kInnerConeShareID = 0x840031;
inline constexpr uint32_t kFeatherFloorID = 0x840032;
inline constexpr uint32_t kTuningChoiceID = 0x840033;
inline constexpr uint32_t kOuterConeShrinkID = 0x840034;
inline constexpr uint32_t kTuningScaleID = 0x840035;
inline constexpr uint32_t kFeatherSlopeID = 0x840036;

inline constexpr const char* kLightTypeItems = "Distant|Point";

}  // namespace lightgroup
