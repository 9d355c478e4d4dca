// The parameter identifiers the scale wipes and their shared ring renderer read.
#pragma once

#include <cstdint>

namespace scalewipe {

inline constexpr uint32_t kCenterID = 0x710001;  // y at 0x710002
inline constexpr uint32_t kRadiusID = 0x710003;
inline constexpr uint32_t kStretchID = 0x710005;
inline constexpr uint32_t kReverseID = 0x71003A;  // "Reverse Transition", "Invert Shape"
inline constexpr uint32_t kFoldID = 0x71008C;
inline constexpr uint32_t kShapeID = 0x7100E3;
inline constexpr uint32_t kRingDivisorID = 0x7100E4;  // B in percent
inline constexpr uint32_t kDistortionWidthID = 0x7100E6;
inline constexpr uint32_t kEdgeSoftnessID = 0x7100E7;
inline constexpr uint32_t kRadiusFactorID = 0x7100E8;  // percent
inline constexpr uint32_t kRotateShapeID = 0x7100E9;
inline constexpr uint32_t kUndistortID = 0x7A0008;

// "Animation": "Manual|Auto|Pct. Done".
enum Animation : int32_t { kManual = 0, kAuto = 1, kPctDone = 2 };

}  // namespace scalewipe

namespace scalewipe {

// "KRV Zived Uzad".
inline constexpr uint32_t kScaleAmountID = 0x71009F;
inline constexpr uint32_t kScaleCenterID = 0x7100A0;  // y at 0x7100A1
inline constexpr uint32_t kDirectionID = 0x7100A2;

}  // namespace scalewipe
