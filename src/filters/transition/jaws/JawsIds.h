// Jaws' own parameter identifiers.
#pragma once

#include <cstdint>

namespace JawsFilterNS {

inline constexpr uint32_t kCenterID = 0x710001;  // y at 0x710002
inline constexpr uint32_t kRotationID = 0x710090;
inline constexpr uint32_t kHeightID = 0x8E00AA;
inline constexpr uint32_t kWidthID = 0x8E00AB;
inline constexpr uint32_t kTransitionTypeID = 0x8E00AC;

// "Transition Type": "Spikes|RoboJaw|Block".
enum TeethType : int32_t { kSpikes = 0, kRoboJaw = 1, kBlock = 2 };

}  // namespace JawsFilterNS
