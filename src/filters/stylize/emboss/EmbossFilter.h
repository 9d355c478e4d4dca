// "KRV Emboss": the layer as a relief lit from one direction, laid on a background colour, a
// second layer or a transparent ground, combined with the layer in a blend mode and mixed
// back toward it; the pixel chooser limits where it shows, shortens the relief, or both.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/emboss/EmbossParams.h"

namespace EmbossFilterNS {

inline constexpr int32_t kFilterID = 273;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class EmbossFilter : public StylizeFilter {
 public:
  EmbossFilter();

  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace EmbossFilterNS
