// "KRV Light Sweep": a straight band of light swept across the layer, placed by its centre and
// angle, with its width, falloff profile, strength, edge light, colour and reception.
#pragma once

#include <cstdint>
#include <span>

#include "filters/light/common/LightFamily.h"
#include "filters/light/common/LightFilter.h"

namespace KRVLightSweepFilterNS {

inline constexpr int32_t kFilterID = lightfamily::kLightSweepID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LightSweepFilter : public LightFilter {
 public:
  LightSweepFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace KRVLightSweepFilterNS
