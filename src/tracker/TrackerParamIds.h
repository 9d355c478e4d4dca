// Identifiers of the tracker parameter group (0x40), indexed by tracker number 0 to 3. The
// tracker base, its positions and the tracker overlay all index these same tables.
#pragma once

#include <cstdint>

inline constexpr int kTrackerCount = 4;

inline constexpr uint32_t kTrackerXParms[kTrackerCount] = {0x400002, 0x400004, 0x400017, 0x400019};
inline constexpr uint32_t kTrackerYParms[kTrackerCount] = {0x400003, 0x400005, 0x400018, 0x40001A};
inline constexpr uint32_t kTrackerUserOffsetX[kTrackerCount] = {0x400006, 0x400008, 0x400038, 0x40003A};
inline constexpr uint32_t kTrackerUserOffsetY[kTrackerCount] = {0x400007, 0x400009, 0x400039, 0x40003B};
inline constexpr uint32_t kTrackerWidths[kTrackerCount] = {0x40000A, 0x40000B, 0x40001B, 0x40001C};
inline constexpr uint32_t kTrackerSearchWidths[kTrackerCount] = {0x400059, 0x40005A, 0x40005B, 0x40005C};
inline constexpr uint32_t kTrackerLocks[kTrackerCount] = {0x400034, 0x400035, 0x400036, 0x400037};
inline constexpr uint32_t kTrackerTrimHeads[kTrackerCount] = {0x400027, 0x400028, 0x400029, 0x40002A};
inline constexpr uint32_t kTrackerTrimTails[kTrackerCount] = {0x40002B, 0x40002C, 0x40002D, 0x40002E};
