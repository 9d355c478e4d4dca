// "KRV Light Wipe": a shape of light grows from "Center" over the layer, clearing it inside
// and casting light streaks outward, on the wipe base with its drop shadow and the ease-curve
// preview.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/common/BaseWipeFilter.h"

namespace LightWipeFilterNS {

inline constexpr int32_t kFilterID = 297;
inline constexpr const char* LightWipeShapePopupStrings = "Doors|Radial|Rectangular";

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
// The check-out list (empty) and the EZ-mode list, each ending with -1.
extern const int32_t kLightWipeCheckOutParams[1];
extern const int32_t kLightWipeEZModeControls[26];

class LightWipeFilter : public BaseWipeFilter {
 public:
  LightWipeFilter();
  ~LightWipeFilter() override;

  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  const char* GetPresetMatchName() const override { return GetFilterName(); }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using BaseWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
  bool HasMotionTracker() const override;
  bool NeedsTransparentDestImage() const override { return true; }
  bool HasAVXDropShadow() override { return true; }
};

}  // namespace LightWipeFilterNS
