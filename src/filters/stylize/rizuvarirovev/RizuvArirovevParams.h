// The parameters of "KRV Rizuv Arirovev".
#pragma once

#include <cstdint>

namespace RizuvArirovevFilterNS {

inline constexpr uint32_t kCopiesID = 0x7A00AC;
inline constexpr uint32_t kIncludeOriginalID = 0x7A00AD;
inline constexpr uint32_t kRadiusID = 0x7A00AE;
inline constexpr uint32_t kAngleID = 0x7A00AF;
inline constexpr uint32_t kBoostOpacityID = 0x7A00B0;
inline constexpr uint32_t kPreScaleID = 0x7A00B1;
inline constexpr uint32_t kRandomizeRadiusID = 0x7A00B2;
inline constexpr uint32_t kRadiusSeedID = 0x7A00B3;
inline constexpr uint32_t kRandomizeAngleID = 0x7A00B4;
inline constexpr uint32_t kAngleSeedID = 0x7A00B5;

// The size of the per-copy tables, and the top of "Copies".
inline constexpr uint32_t kMaxCopies = 50;

}  // namespace RizuvArirovevFilterNS
