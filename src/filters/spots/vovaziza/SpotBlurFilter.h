// "KRV Vova Ziza": blurs a layer inside or outside a spot shape, with a soft border band,
// optionally turning the band into a matte or key; the pixel chooser applies before the blur,
// after it, or both.
#pragma once

#include <cstdint>
#include <span>

#include "filters/spots/common/SpotFilter.h"
#include "filters/spots/vovaziza/SpotBlurIds.h"

namespace SpotBlurFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpotBlurFilter : public SpotFilter {
 public:
  SpotBlurFilter();
  ~SpotBlurFilter() override;

  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The spot's dial and "Border Width" handle, and a "Blur Amount" handle around its centre.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace SpotBlurFilterNS
