// "KRV Wiggle Edges": an animated, wiggling two-colour line along the edge of the layer's
// matte, with fills and keys inside or outside the edge and the line composited in one of
// the apply modes.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"

namespace WiggleEdgesFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kWiggleEdgesID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class WiggleEdgesFilter : public ImageFamilyFilter {
 public:
  WiggleEdgesFilter();
  ~WiggleEdgesFilter() override;

  // "Show Wiggle Map" is supervised as well.
  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The "Amplitude" and "Frequency" handles while "Show Overlay Controls" is on.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace WiggleEdgesFilterNS
