// "KRV Twister": the layer turns over like a twisted ribbon along an axis through "Center",
// showing the "Backside" layer on its turned-over face, on the wipe base with the drop
// shadow, an optional coloured background and the ease-curve preview.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/BaseWipeFilter.h"

namespace TwisterFilterNS {

inline constexpr int32_t kFilterID = 180;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
// The check-out list (empty) and the EZ-mode list, each ending with -1.
extern const int32_t kTwisterCheckOutParams[1];
extern const int32_t kTwisterEZModeControls[22];

class TwisterFilter : public BaseWipeFilter {
 public:
  TwisterFilter();
  ~TwisterFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  const char* GetPresetMatchName() const override { return GetFilterName(); }
  bool NeedsTransparentDestImage() const override { return true; }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using BaseWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace TwisterFilterNS
