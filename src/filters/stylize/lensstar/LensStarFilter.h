// "KRV Lens Star": bright or colour-matched pixels of a layer turned into four-pointed stars,
// composited with the layer in an apply mode; the pixel chooser limits where they show.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"

namespace LensStarFilterNS {

inline constexpr int32_t kFilterID = 276;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LensStarFilter : public StylizeFilter {
 public:
  LensStarFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace LensStarFilterNS
