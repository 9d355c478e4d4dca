// "KRV Chroma Luma Blur": blurs only the luma, only the chroma or one chroma axis of the layer
// in a YIQ form, with the double triangle blur at a larger scale.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/chromaluma/ChromaLumaBlurParams.h"
#include "filters/blur/common/BlurSharpenFilter.h"

namespace ChromaLumaBlurFilterNS {

inline constexpr int32_t kFilterID = 218;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ChromaLumaBlurFilter : public BlurSharpenFilter {
 public:
  ChromaLumaBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace ChromaLumaBlurFilterNS
