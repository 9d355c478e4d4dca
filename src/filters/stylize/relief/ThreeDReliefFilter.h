// "KRV 3D Relief": a layer turned into a bevelled relief lit by five face colours and up to
// two spotlights, composited with the source in an apply mode and mixed back by "Mix with
// Original". The pixel chooser scales the height, gives the height, weights the spotlights or
// blends the result; the tracker may drive either spotlight.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"

namespace ThreeDReliefFilterNS {

inline constexpr int32_t kFilterID = 271;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ThreeDReliefFilter : public StylizeFilter {
 public:
  ThreeDReliefFilter();

  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace ThreeDReliefFilterNS
