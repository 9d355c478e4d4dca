// The obsolete "KRV Glass" of older projects: a shorter list with the older light group
// ("Elevation", "Ambient", "Diffuse" and "Specular" as fractions), no mask road and no handles,
// its first controls stored under the identifiers those projects hold. It renders through the
// current filter's code with the light read raw, the older point-light rule and the renderer's
// compatibility formulas.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/glass/GlassFilter.h"

namespace GlassFilterObsNS {

inline constexpr int32_t kFilterID = 301;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GlassFilter : public GlassFilterNS::GlassFilter {
 public:
  GlassFilter();
};

}  // namespace GlassFilterObsNS
