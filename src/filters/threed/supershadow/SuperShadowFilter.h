// "KRV Super Shadow": the drop shadow of "KRV Simple Shadow" coloured by a ramp of three
// colours through three points, optionally faded where light, grained by slowly varying
// noise, inverted into a matte around the shadow, and laid behind or in front of the layer.
#pragma once

#include <cstdint>
#include <span>

#include "filters/threed/common/ShadowFilter.h"

namespace SuperShadowFilterNS {

inline constexpr int32_t kFilterID = 269;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SuperShadowFilter : public shadow::ShadowFilter {
 public:
  SuperShadowFilter();

  void InitParameterMap(ParamDescription& map, unsigned flags) override;

 protected:
  void RenderShadow(BaseKeyFrame& keyFrame, const PixWorld& sourceCopy, const PixWorld& dest, int sourceWidth,
                    int sourceHeight) override;
};

}  // namespace SuperShadowFilterNS
