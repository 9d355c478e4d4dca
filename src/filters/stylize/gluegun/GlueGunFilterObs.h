// The obsolete "KRV Vuzo Zez" of older projects: the brush only, no handle, a fixed light, its
// "Blob Influence" a fraction and its "Wobble Speed" an angle, its controls stored under the
// identifiers of that version. It runs the current filter's code with the older stroke setup
// and the renderer's compatibility shading.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/gluegun/GlueGunFilter.h"

namespace GlueGunFilterObsNS {

inline constexpr int32_t kFilterID = 302;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GlueGunFilter : public GlueGunFilterNS::GlueGunFilter {
 public:
  GlueGunFilter();
};

}  // namespace GlueGunFilterObsNS
