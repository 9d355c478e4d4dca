// "KRV Simple Shadow": a soft drop shadow of the layer in one colour, moved by a distance in
// a direction, blurred ("bloom"), weakened or strengthened and laid under the layer; the
// output grows where the host allows so the shadow is not cut.
#pragma once

#include <cstdint>
#include <span>

#include "filters/threed/common/ShadowFilter.h"

namespace SimpleShadowFilterNS {

inline constexpr int32_t kFilterID = 267;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SimpleShadowFilter : public shadow::ShadowFilter {
 public:
  SimpleShadowFilter();

  void InitParameterMap(ParamDescription& map, unsigned flags) override;

 protected:
  void RenderShadow(BaseKeyFrame& keyFrame, const PixWorld& sourceCopy, const PixWorld& dest, int sourceWidth,
                    int sourceHeight) override;
};

}  // namespace SimpleShadowFilterNS
