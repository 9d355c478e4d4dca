// The parameter table of a current filter of the family: the blur family's layout (input
// layer, preset header, "Compare", "Show Overlay Controls", own rows, tracker) with the
// pixel chooser of variant A and the filter's own flags on "Show Overlay Controls".
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/color/common/ColorFamily.h"
#include "shell/params/ShellParamTypes.h"

namespace colorfamily {

// reactorRows: the Beat Reactor group after the pixel chooser, for the filters that have it.
// presetHeaderID: 1 in the filters whose header keeps the oldest identifier.
std::vector<AEParamInfo> BuildColorParamTable(const char* presetTitle, std::span<const AEParamInfo> ownRows,
                                              int64_t showOverlayFlags, std::span<const AEParamInfo> reactorRows = {},
                                              uint32_t presetHeaderID = kPresetHeaderID);

// The table of an obsolete twin: the input layer, the twin's own rows (small identifiers, its
// mix parameter last), the tracker and the pixel chooser of variant A; no preset header,
// "Compare" or "Show Overlay Controls".
std::vector<AEParamInfo> BuildObsoleteParamTable(std::span<const AEParamInfo> ownRows);

}  // namespace colorfamily
