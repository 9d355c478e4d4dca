// "KRV Grid Wipe": the layer cut into a turned grid of tiles that shrink away behind a front
// travelling out from "Center" (Doors, Radial or Rectangular), on the pixel-chooser wipes'
// road with the drop shadow, the mix with the original and the ease-curve preview.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/ChooserWipeFilter.h"

namespace GridWipeFilterNS {

inline constexpr int32_t kFilterID = 294;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
// The check-out list (empty) and the EZ-mode list, each ending with -1.
extern const int32_t kGridWipeCheckOutParams[1];
extern const int32_t kGridWipeEZModeControls[25];

class GridWipeFilter : public ChooserWipeFilter {
 public:
  GridWipeFilter();
  ~GridWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using ChooserWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  void RenderWipe(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                  ChannelProcessMap* weights) override;
};

}  // namespace GridWipeFilterNS
