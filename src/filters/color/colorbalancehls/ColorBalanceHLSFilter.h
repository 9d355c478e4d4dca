// "KRV Color Balance HLS": turns each pixel's hue, pushes its lightness toward white or
// black and scales its saturation, keeping the colour's strength in step with the new
// lightness; alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace ColorBalanceHLSFilterNS {

inline constexpr int32_t kFilterID = 210;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ColorBalanceHLSFilter : public ColorCorrectionFilter {
 public:
  ColorBalanceHLSFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace ColorBalanceHLSFilterNS
