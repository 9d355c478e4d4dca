// The "Compare" group's entries of a filter's static parameter table: six rows, right after
// the preset header, in every filter whose HasSplitScreenAuto answers true.
#pragma once

#include <cstddef>
#include <span>

struct AEParamInfo;

namespace compare {

inline constexpr std::size_t kParamInfoCount = 6;
std::span<const AEParamInfo> CompareParamInfo();

}  // namespace compare
