// The descriptors of the tracker parameter group (0x40) that every tracker filter declares,
// and the entries such a filter lists in its static parameter table.
#pragma once

#include <cstddef>
#include <cstdint>

class ParamDescription;
struct AEParamInfo;

// Declares each tracker descriptor the map does not hold yet, in declaring order. Where the
// host limits values to the slider range, the trims, the time offset and Path Frames get
// their wider slider ranges.
void DeclareTrackerDescriptors(ParamDescription& map, bool valuesLimitedToSliderRange);

// The tracker's entries of a filter's static parameter table, in order.
inline constexpr std::size_t kMTParamInfoCount = 37;
extern const AEParamInfo kMTParamInfo[kMTParamInfoCount];

// The identifiers GetMTModeControls lists, terminated by -1.
inline constexpr std::size_t kMTUIControlCount = 38;
extern const int kMTUIControls[kMTUIControlCount + 1];
