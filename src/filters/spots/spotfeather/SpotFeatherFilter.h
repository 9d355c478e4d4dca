// "KRV Ruve Vovudir": cuts a layer to a spot shape with a feathered edge, alpha ramping across
// the spot's border band ("Matte Spot"), or keeps the outside instead ("Matte Inverse Spot");
// colours are left as they are. The result is mixed back alpha-aware through the chooser.
#pragma once

#include <cstdint>
#include <span>

#include "filters/spots/common/SpotFilter.h"

namespace SpotFeatherFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpotFeatherFilter : public SpotFilter {
 public:
  SpotFeatherFilter();
  ~SpotFeatherFilter() override;

  PF_Err InitParamObjects() override;
  // The spot's dial, its "Border Width" handle and, for polygons, its "Corner Rounding" handle.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool SetCustomUIFlags() override { return true; }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace SpotFeatherFilterNS
