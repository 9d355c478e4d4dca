// Light Wipe's own parameter identifiers and popup values.
#pragma once

#include <cstdint>

namespace LightWipeFilterNS {

inline constexpr uint32_t kCenterID = 0x710001;  // y at 0x710002
inline constexpr uint32_t kSizeID = 0x710003;
inline constexpr uint32_t kOrientationID = 0x7100A3;
inline constexpr uint32_t kShapeID = 0x7100A4;
inline constexpr uint32_t kIntensityID = 0x7100A5;
inline constexpr uint32_t kColorFromSourceID = 0x7100A6;
inline constexpr uint32_t kColorID = 0x7100A7;
inline constexpr uint32_t kReverseID = 0x71003A;

// "Shape": "Doors|Radial|Rectangular".
enum Shape : int32_t { kDoors = 0, kRadial = 1, kRectangular = 2 };
// "Animation": "Manual|Auto|Pct. Done".
enum Animation : int32_t { kManual = 0, kAuto = 1, kPctDone = 2 };

}  // namespace LightWipeFilterNS
