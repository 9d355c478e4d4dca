// "KRV Median": every pixel replaced by the median of a rectangular window around it, the
// colours weighted by alpha (and, where asked, by the pixel chooser's weights), then laid
// over the source in one of the "Apply Mode" modes and mixed back by "Blend with Original"
// and through the chooser.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"

namespace MedianFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kMedianID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class MedianFilter : public ImageFamilyFilter {
 public:
  MedianFilter();
  ~MedianFilter() override;

  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The window handle while "Show Overlay Controls" is on: one size under "Lock Vertical",
  // else two.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace MedianFilterNS
