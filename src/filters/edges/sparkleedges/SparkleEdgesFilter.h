// "KRV Sparkle Edges": flashing, orbiting four-pointed sparkles along the edges of a layer's
// alpha, composited on top of, behind or as a key into the layer.
#pragma once

#include <cstdint>
#include <span>

#include "filters/image/common/ImageFamilyFilter.h"

namespace SparkleEdgesFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kSparkleEdgesID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SparkleEdgesFilter : public ImageFamilyFilter {
 public:
  SparkleEdgesFilter();
  ~SparkleEdgesFilter() override;

  // The two "Link Vertical" boxes and "Show Sparkle Map" are supervised as well.
  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  // The density handle and the size handle (one size, or the two) while "Show Overlay
  // Controls" is on.
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 private:
  // The host's current time in seconds (0 without a time scale).
  float CurrentSeconds() const;
};

}  // namespace SparkleEdgesFilterNS
