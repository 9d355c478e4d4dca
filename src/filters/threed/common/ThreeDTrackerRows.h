// Where the tracker's rows sit in the tables of the members with a tracker: the tracker's
// group follows the filter's own rows unchanged, flags as the group declares them.
#pragma once

#include <cstddef>
#include <span>

#include "shell/params/ShellParamTypes.h"
#include "tracker/TrackerDescriptors.h"

namespace threedfamily {

// The first tracker row of Page Turn, and of Sphere and Cylinder.
inline constexpr int kPageTurnFirstTrackerRow = 11;
inline constexpr int kRoundFirstTrackerRow = 19;

inline std::span<const AEParamInfo> TrackerRows() { return {kMTParamInfo, kMTParamInfoCount}; }

}  // namespace threedfamily
