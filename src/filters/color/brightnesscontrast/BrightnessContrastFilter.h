// "KRV Brightness-Contrast": moves mid-grey by the brightness and steepens or flattens the
// colour channels around it by the contrast; alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace BrightnessContrastFilterNS {

inline constexpr int32_t kFilterID = 209;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class BrightnessContrastFilter : public ColorCorrectionFilter {
 public:
  BrightnessContrastFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace BrightnessContrastFilterNS
