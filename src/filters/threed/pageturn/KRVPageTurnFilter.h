// "KRV Page Turn": the layer beyond a fold line lifted and rolled back over a cylinder, its
// back a second layer or the paper colour, the curl lit by a directional light. The tracker
// drives "Fold Edge Position".
#pragma once

#include <span>

#include "filters/threed/common/ThreeDFilter.h"
#include "filters/threed/pageturn/PageTurnParamIds.h"

namespace KRVPageTurnFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class KRVPageTurnFilter : public ThreeDFilter {
 public:
  KRVPageTurnFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace KRVPageTurnFilterNS
