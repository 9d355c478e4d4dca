// "KRV Razidiri Ruze": blurs a layer by an amount that varies along a linear or radial
// gradient of four points, each with its own amount; can blur the inverse amount, write the
// amount into alpha as a matte or key, repeat or mirror the gradient and preview it. The
// gradient's points are edited on the composition with the gradient overlay widget.
#pragma once

#include <cstdint>
#include <span>

#include "filters/edges/razidiriruze/GradientBlurIds.h"
#include "filters/image/common/ImageFamilyFilter.h"

namespace GradientBlurFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GradientBlurFilter : public ImageFamilyFilter {
 public:
  GradientBlurFilter();
  ~GradientBlurFilter() override;

  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // Where the host offers custom composition-window controls.
  bool HasCompWindowEventHandling() const override;
  // The gradient widget over the four positions, its guides by "Gradient Mode".
  PF_Err HandleCompWindowEvent(PF_EventExtra* event) override;
  // The chooser's states, then the gradient widget's.
  PF_Err ClearAllMouseOverStates(PF_EventExtra* event) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace GradientBlurFilterNS
