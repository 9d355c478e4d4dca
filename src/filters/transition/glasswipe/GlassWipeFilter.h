// "KRV Glass Wipe": the layer gives way to the Layer to Reveal in the order a channel of the
// Gradient Layer sets, brightest first, across a lit and refracting glass border, on the wipe
// base with the ease-curve preview and the shared light group. No drop shadow.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/BaseWipeFilter.h"

namespace GlassWipeFilterNS {

inline constexpr int32_t kFilterID = 199;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
// The check-out list (empty) and the EZ-mode list, each ending with -1.
extern const int32_t kGlassWipeCheckOutParams[1];
extern const int32_t kGlassWipeEZModeControls[20];

class GlassWipeFilter : public BaseWipeFilter {
 public:
  GlassWipeFilter();
  ~GlassWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  const char* GetPresetMatchName() const override { return GetFilterName(); }
  bool ConvertsKRVSmallNumberParams() override { return true; }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using BaseWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace GlassWipeFilterNS
