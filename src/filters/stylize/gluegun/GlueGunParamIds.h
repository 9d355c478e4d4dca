// The parameter identifiers the glue stroke setup and the mask-path provider read: the stroke
// group, the mask-path group and the random seed.
#pragma once

#include <cstdint>

namespace gluegunids {

inline constexpr uint32_t kBrushPositionID = 0x870001;  // point; y at the next identifier
inline constexpr uint32_t kStrokeWidthID = 0x870003;
inline constexpr uint32_t kDensityID = 0x870004;
inline constexpr uint32_t kTimeSpanID = 0x870005;
inline constexpr uint32_t kReflectionAmountID = 0x870006;
inline constexpr uint32_t kBlobInfluenceID = 0x870007;
inline constexpr uint32_t kPaintActionID = 0x870009;
inline constexpr uint32_t kWobbleWidthID = 0x87000A;
inline constexpr uint32_t kWobbleHeightID = 0x87000B;
inline constexpr uint32_t kWobbleSpeedID = 0x87000C;
inline constexpr uint32_t kStrokeGroupEndID = 0x87000D;
inline constexpr uint32_t kRandomSeedID = 0x84001B;

inline constexpr uint32_t kPathTypeID = 0x7A0117;  // 0 "Brush Position", 1 "AE Mask"
inline constexpr uint32_t kChoosePathID = 0x7A0119;
inline constexpr uint32_t kSinglePathID = 0x7A011A;
inline constexpr uint32_t kSinglePhaseID = 0x7A011B;
inline constexpr uint32_t kPositionID = 0x7A011C;
inline constexpr uint32_t kPathDirectionID = 0x7A011D;
inline constexpr uint32_t kMaskGroupEndID = 0x7A011E;

}  // namespace gluegunids
