// "KRV Toner": recolours along a three-colour ramp (shadows, midtones, highlights) picked by
// each pixel's luminance; "Mix with Original" mixes the source back in. Alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace TonerFilterNS {

inline constexpr int32_t kFilterID = 215;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class TonerFilter : public ColorCorrectionFilter {
 public:
  TonerFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  // "Mix with Original" is this filter's own fraction, 0 to 1, here in 256ths.
  float MixWithOriginalAmount() override;
};

}  // namespace TonerFilterNS
