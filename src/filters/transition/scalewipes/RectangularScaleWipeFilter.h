// "KRV Rectangular Zived Uzad": the ring renderer as a static distortion. A hole of fixed
// radius at "Center", from a square ("Shape" 0) to a circle ("Shape" 100) turned by "Rotate
// Shape", squeezes the layer into a ring around it; "Invert Shape" keeps the layer inside.
#pragma once

#include <cstdint>
#include <span>

#include "filters/transition/scalewipes/RingWipeFilter.h"

namespace RectangularScaleWipeFilterNS {

inline constexpr int32_t kFilterID = 371;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();
inline constexpr const int32_t (&kRectangularScaleCheckOutParams)[1] = scalewipe::kRingWipeCheckOutParams;
inline constexpr const int32_t (&kRectangularScaleWipeEZModeControls)[24] = scalewipe::kRingWipeEZModeControls;

class RectangularScaleWipeFilter : public scalewipe::RingWipeFilter {
 public:
  RectangularScaleWipeFilter();
  ~RectangularScaleWipeFilter() override;

  const char* GetTransitionCategory() const override { return "KRV Two-Input Effect"; }
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using BaseWipeFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace RectangularScaleWipeFilterNS
