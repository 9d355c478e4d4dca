// "KRV Light Rays": the layer turned into rays shining out of "Center", alone or laid behind
// or in front of the layer in one of the composite modes. The pixel chooser's weight
// modulates how far the rays are pulled and how bright they are.
#pragma once

#include <cstdint>
#include <span>

#include "filters/light/common/LightFilter.h"
#include "filters/light/lightrays/LightRaysParams.h"

namespace LightRaysFilterNS {

inline constexpr int32_t kFilterID = 245;
inline constexpr uint32_t kApplyPixelChooserID = 0x840026;
inline constexpr uint32_t kBlurMatteID = 0x610017;

// "Compositing" items.
enum RaysCompositing : int32_t { kCompositeNone = 0, kCompositeInBack = 1, kCompositeInFront = 2 };
// "Apply PixelChooser" items.
enum RaysChooserMode : int32_t { kChooserUndistortAndIntensity = 0, kChooserUndistort = 1, kChooserIntensity = 2 };

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class LightRaysFilter : public LightFilter {
 public:
  LightRaysFilter();

  PF_Err InitParamObjects() override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace LightRaysFilterNS
