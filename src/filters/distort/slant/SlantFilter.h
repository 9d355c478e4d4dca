// "KRV Slant": leans the layer sideways over a horizontal floor line and stretches it about
// that line, mirrored below it for a negative "Height".
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/slant/SlantFilterBase.h"

namespace SlantFilterNS {

inline constexpr int32_t kFilterID = 233;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SlantFilter : public slantfilter::SlantFilterBase {
 public:
  SlantFilter();
};

}  // namespace SlantFilterNS
