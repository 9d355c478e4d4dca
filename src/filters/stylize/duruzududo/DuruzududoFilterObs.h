// The obsolete "KRV Duruzududo" of older projects: a shorter list without "Compare", handles or
// the full light group, the blobs shaped by the layer's own alpha, the light a point whose
// direction "Light Position" gives, "Boost Depth" steepening the rims, its first controls
// stored under the identifiers those projects hold. It renders through the current filter's
// code with the light read raw and the renderer's compatibility formulas.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/duruzududo/DuruzududoFilter.h"

namespace DuruzududoFilterObsNS {

inline constexpr int32_t kFilterID = 299;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class DuruzududoFilter : public DuruzududoFilterNS::DuruzududoFilter {
 public:
  DuruzududoFilter();
};

}  // namespace DuruzududoFilterObsNS
