// "KRV Unsharp Mask": sharpens by adding back each channel's thresholded difference from a
// blurred copy, amplified, with separate or linked radii, a channel choice and an optional
// vertical line filter against interlace flicker.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/common/BlurSharpenFilter.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskParams.h"

namespace KRVUnsharpMaskFilterNS {

inline constexpr int32_t kFilterID = 222;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class KRVUnsharpMaskFilter : public BlurSharpenFilter {
 public:
  KRVUnsharpMaskFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace KRVUnsharpMaskFilterNS
