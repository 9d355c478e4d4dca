// "KRV MinMax": grows or shrinks the light parts of the chosen channels with a rectangular
// minimum or maximum, or opens or closes them with both in turn; "Threshold" and "Deviation
// Limit" pull the result back toward the source before the mix with it.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"

namespace MinMaxFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kMinMaxID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The radii of a render in pixels of the rendered image, from the settings in layer pixels.
struct RenderRadii {
  float horizontal = 0.0f, vertical = 0.0f;
};
// pixelAspect is the host's (width over height of a pixel), fieldAspect 0.5 while rendering
// fields; ratios are the downsampling's x and y numerator over denominator.
RenderRadii ScaleRadii(float horizontal, float vertical, bool linkVertical, bool smoother, float pixelAspect,
                       float fieldAspect, float xRatio, float yRatio);

// The threshold step's dead zone and limit on the 0..255 scale, from "Threshold" and
// "Deviation Limit" in percent; `runs` is false where the step would change nothing.
struct ThresholdAmounts {
  float low = 0.0f, high = 255.0f;
  bool runs = false;
};
ThresholdAmounts ThresholdFor(float threshold, float deviation);

// Whether a render with this "Channel" item leaves alpha as it was.
bool PreservesOpacity(int32_t channel);

class MinMaxFilter : public ImageFamilyFilter {
 public:
  MinMaxFilter();
  ~MinMaxFilter() override;

  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The radius handle while "Show Overlay Controls" is on: one size under "Link Vertical", else two.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 private:
  // The renderer (around the normaliser in the float build) and the threshold step.
  void RenderMinMax(BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest);
};

}  // namespace MinMaxFilterNS
