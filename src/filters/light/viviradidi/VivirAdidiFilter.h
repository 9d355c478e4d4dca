// "KRV Vivir Adidi": the bright parts of the layer whirl around a light position, the light
// image smeared along circular arcs by the spiral blur in its whirl mode.
#pragma once

#include <cstdint>
#include <span>

#include "filters/light/common/LightFamily.h"
#include "filters/light/smear/LightSmearFilter.h"

namespace LightWhirlFilterNS {

inline constexpr int32_t kFilterID = lightfamily::kVivirAdidiID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LightWhirlFilter : public LightSmearFilter {
 public:
  LightWhirlFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;

 protected:
  void SmearLight(const PixWorld& light, const PixWorld& dest, BaseKeyFrame& keyFrame, float radius) override;
};

}  // namespace LightWhirlFilterNS
