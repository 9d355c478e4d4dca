// "KRV Radial Zived Uzad": a round hole opens at "Center" and grows with the transition; the
// layer it covers is pushed aside into a ring around it instead of being cut away.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/scalewipes/RingWipeFilter.h"

namespace RadialScaleWipeFilterNS {

inline constexpr int32_t kFilterID = 178;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
inline constexpr const int32_t (&kRadialScaleCheckOutParams)[1] = scalewipe::kRingWipeCheckOutParams;
inline constexpr const int32_t (&kRadialScaleWipeEZModeControls)[24] = scalewipe::kRingWipeEZModeControls;

class RadialScaleWipeFilter : public scalewipe::RingWipeFilter {
 public:
  RadialScaleWipeFilter();
  ~RadialScaleWipeFilter() override;

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using BaseWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace RadialScaleWipeFilterNS
