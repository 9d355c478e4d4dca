// "KRV Sphere": the layer wrapped around a lit ball turned by three angles, optionally
// reflecting "Reflection Map" or a grey noise; the tracker may drive "Offset", the ball's
// centre.
#pragma once

#include <span>

#include "filters/threed/common/ThreeDFilter.h"
#include "filters/threed/sphere/SphereParamIds.h"

namespace KRVSphereFilterNS {

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class KRVSphereFilter : public ThreeDFilter {
 public:
  KRVSphereFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace KRVSphereFilterNS
