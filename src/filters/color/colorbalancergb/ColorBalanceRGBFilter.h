// "KRV Color Balance RGB": adds a percent of full scale to each of red, green and blue;
// alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace ColorBalanceRGBFilterNS {

inline constexpr int32_t kFilterID = 211;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ColorBalanceRGBFilter : public ColorCorrectionFilter {
 public:
  ColorBalanceRGBFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace ColorBalanceRGBFilterNS
