// "KRV Fractal": a Mandelbrot, Julia, Barnsley or Lambda fractal over the layer, coloured from
// a built-in palette or from colours picked up along a line across the layer, laid over the
// layer in one of the "Apply Mode" modes and mixed back with it through the pixel chooser and
// "Mix with Original". The chooser's "Distance to Effect Center" centres on "Center".
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/fractal/FractalParams.h"

namespace FractalFilterNS {

inline constexpr int32_t kFilterID = 275;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class FractalFilter : public StylizeFilter {
 public:
  FractalFilter();

  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace FractalFilterNS
