// "KRV Replace Color": shifts the hue, lightness and saturation of the pixels near a key
// colour, or shows the selection as a grey mask, or keys it out into transparency.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace ReplaceColorFilterNS {

inline constexpr int32_t kFilterID = 213;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ReplaceColorFilter : public ColorCorrectionFilter {
 public:
  ReplaceColorFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  // The mask view leaves nothing to key or transform: those controls are greyed while it shows.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using ColorCorrectionFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  // The key selection and the mask view both write alpha.
  bool WouldPreserveOpacity() override;
};

}  // namespace ReplaceColorFilterNS
