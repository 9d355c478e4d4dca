// "KRV Vivuv Ozirero": the bright parts of the layer swirl out from a light position as rays
// that stretch away from it and turn around it, the light image smeared by the spiral blur in
// its tornado mode.
#pragma once

#include <cstdint>
#include <span>

#include "filters/light/common/LightFamily.h"
#include "filters/light/smear/LightSmearFilter.h"

namespace LightTornadoFilterNS {

inline constexpr int32_t kFilterID = lightfamily::kVivuvOzireroID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LightTornadoFilter : public LightSmearFilter {
 public:
  LightTornadoFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;

 protected:
  void SmearLight(const PixWorld& light, const PixWorld& dest, BaseKeyFrame& keyFrame, float radius) override;
};

}  // namespace LightTornadoFilterNS
