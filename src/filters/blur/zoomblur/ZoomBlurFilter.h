// "KRV Zoom Blur": blurs the layer along lines through a centre, as if zoomed during the
// exposure; "Blur" spreads over scales on both sides of the pixel, "Smear" trails to one side
// with a falloff.
#pragma once

#include <cstdint>
#include <span>

#include "filters/blur/common/SmearBlurFilter.h"
#include "filters/blur/zoomblur/ZoomBlurParams.h"

namespace ZoomBlurFilterNS {

inline constexpr int32_t kFilterID = 224;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class ZoomBlurFilter : public CenteredBlurFilter {
 public:
  ZoomBlurFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace ZoomBlurFilterNS
