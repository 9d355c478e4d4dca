// "KRV Rivu Dozid": draws a bevelled frame along a spot's outline, lit by a directional light
// by the outline's outward direction, single or with a second inverted bevel ("Double"), and
// optionally keys out the frame, the inside or the outside. The result is mixed back
// alpha-aware through the chooser.
#pragma once

#include <cstdint>
#include <span>

#include "filters/spots/common/SpotFilter.h"

namespace SpotFrameFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpotFrameFilter : public SpotFilter {
 public:
  SpotFrameFilter();
  ~SpotFrameFilter() override;

  PF_Err InitParamObjects() override;
  // The spot's dial, its "Border Width" handle and, for polygons, its "Corner Rounding" handle.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool SetCustomUIFlags() override { return true; }
  // "Bevel Offset" only for the Double style, then the spot's rules.
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace SpotFrameFilterNS
