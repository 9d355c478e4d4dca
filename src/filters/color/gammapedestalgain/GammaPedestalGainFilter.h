// "KRV Gamma-Pedestal-Gain": a video-style transfer curve per colour channel (gamma, then black
// to the pedestal and white to the gain, then the black stretch); "All Follow Red" lets the red
// settings serve all three. Alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace GammaPedestalGainFilterNS {

inline constexpr int32_t kFilterID = 208;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GammaPedestalGainFilter : public ColorCorrectionFilter {
 public:
  GammaPedestalGainFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using ColorCorrectionFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace GammaPedestalGainFilterNS
