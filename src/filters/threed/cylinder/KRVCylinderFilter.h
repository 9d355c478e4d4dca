// "KRV Cylinder": the layer wrapped once around a cylinder seen in perspective, its outer
// surface, its inner one or both, lit by one directional light; the motion tracker may drive
// "Offset".
#pragma once

#include <cstdint>
#include <span>

#include "filters/threed/common/ThreeDFilter.h"

namespace KRVCylinderFilterNS {

inline constexpr int32_t kFilterID = threedfamily::kCylinderID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class KRVCylinderFilter : public ThreeDFilter {
 public:
  KRVCylinderFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace KRVCylinderFilterNS
