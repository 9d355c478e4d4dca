// "KRV Vidar Adedo": the bright parts of the layer burst out from a light position as rays,
// the light image smeared radially by the zoom blur in its light mode.
#pragma once

#include <cstdint>
#include <span>

#include "filters/light/common/LightFamily.h"
#include "filters/light/smear/LightSmearFilter.h"

namespace LightBlastFilterNS {

inline constexpr int32_t kFilterID = lightfamily::kVidarAdedoID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LightBlastFilter : public LightSmearFilter {
 public:
  LightBlastFilter();

  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;

 protected:
  void SmearLight(const PixWorld& light, const PixWorld& dest, BaseKeyFrame& keyFrame, float radius) override;
};

}  // namespace LightBlastFilterNS
