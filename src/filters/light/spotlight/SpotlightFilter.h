// "KRV Spotlight": a spot light above the layer, placed by "From", aimed at "To" and moved by
// "Offset", lighting the layer in one of eight ways; the gel modes project the "Gel Layer"
// (or the layer itself) through the cone.
#pragma once

#include <cstdint>
#include <span>

#include "filters/light/common/LightFilter.h"

namespace KRVSpotlightFilterNS {

inline constexpr int32_t kFilterID = lightfamily::kSpotlightID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpotlightFilter : public LightFilter {
 public:
  SpotlightFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace KRVSpotlightFilterNS
