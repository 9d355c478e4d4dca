// "KRV Slant Matte": the slanted layer's silhouette filled with "Matte Color", for a cast
// shadow or a matte.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/slant/SlantFilterBase.h"

namespace SlantMatteFilterNS {

inline constexpr int32_t kFilterID = 234;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SlantMatteFilter : public slantfilter::SlantFilterBase {
 public:
  SlantMatteFilter();
};

}  // namespace SlantMatteFilterNS
