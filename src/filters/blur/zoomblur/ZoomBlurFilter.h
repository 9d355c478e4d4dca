// "KRV Zoom Blur": blurs the layer along lines through a centre, as if zoomed during the
// exposure; "Blur" spreads over scales on both sides of the pixel, "Smear" trails to one side
// with a falloff.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/common/BlurSharpenFilter.h"
#include "filters/blur/zoomblur/ZoomBlurParams.h"

namespace ZoomBlurFilterNS {

inline constexpr int32_t kFilterID = 224;
// The pixel chooser's options: its "Distance to Effect Center" measures from "Center".
inline constexpr unsigned kChooserOptions = 1280;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ZoomBlurFilter : public BlurSharpenFilter {
 public:
  ZoomBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  int GetPCSpecialControlNumber() override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  bool OffersCenterTarget() const override { return true; }
};

}  // namespace ZoomBlurFilterNS
