// Grid Wipe's own parameter identifiers.
#pragma once

#include <cstdint>

namespace GridWipeFilterNS {

inline constexpr uint32_t kCenterID = 0x710001;  // y at 0x710002
inline constexpr uint32_t kRotationID = 0x710090;
inline constexpr uint32_t kBorderID = 0x710091;
inline constexpr uint32_t kTilesID = 0x710092;
inline constexpr uint32_t kTransitionTypeID = 0x710093;
inline constexpr uint32_t kReverseTransitionID = 0x71003A;

// "Transition Type": "Doors|Radial|Rectangular".
enum TransitionType : int32_t { kDoors = 0, kRadial = 1, kRectangular = 2 };

}  // namespace GridWipeFilterNS
