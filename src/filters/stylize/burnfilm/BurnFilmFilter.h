// "KRV Burn Film": holes burnt into the layer around "Center" as "Burn Amount" grows, mixed
// back with the layer through the pixel chooser and "Mix with Original". The chooser's
// "Distance to Effect Center" centres on "Center", which a tracker may drive.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/burnfilm/BurnFilmParams.h"
#include "filters/stylize/common/StylizeFilter.h"

namespace BurnFilmFilterNS {

inline constexpr int32_t kFilterID = 272;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class BurnFilmFilter : public StylizeFilter {
 public:
  BurnFilmFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace BurnFilmFilterNS
