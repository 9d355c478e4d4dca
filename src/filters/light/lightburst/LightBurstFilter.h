// "KRV Light Burst": streaks of the layer's own colour, or of a chosen one, radiating from
// "Source Position" and brightened near it. The pixel chooser masks the layer before the
// burst, mixes the result back after it, or shortens the rays of unchosen pixels.
#pragma once

#include <cstdint>
#include <span>

#include "filters/light/common/LightFilter.h"
#include "filters/light/lightburst/LightBurstParams.h"

namespace LightBurstFilterNS {

inline constexpr int32_t kFilterID = 244;
inline constexpr uint32_t kApplyPixelChooserID = 0x840026;

// "Apply PixelChooser" items.
enum BurstChooserMode : int32_t { kPreMask = 0, kPostMask = 1, kPreAndPostMask = 2, kChooserRayLength = 3 };

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LightBurstFilter : public LightFilter {
 public:
  LightBurstFilter();

  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace LightBurstFilterNS
