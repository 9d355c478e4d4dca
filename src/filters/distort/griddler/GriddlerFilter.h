// "KRV Griddler": cuts the layer into square tiles, each showing the image around its own
// centre scaled and turned; cut tiles show only their own square and overlap their
// neighbours like shingles, optionally over the untouched layer.
#pragma once

#include <cstdint>
#include <span>

#include "filters/distort/common/DistortFilter.h"
#include "filters/distort/griddler/GriddlerParamIds.h"

namespace GriddlerFilterNS {

inline constexpr int32_t kFilterID = 229;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GriddlerFilter : public DistortFilter {
 public:
  GriddlerFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace GriddlerFilterNS
