// "KRV Tint": recolours along a two-colour ramp picked by each pixel's luminance, mixed over
// the source by "Tint Amount". Alpha unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "filters/color/common/ColorCorrectionFilter.h"

namespace TintFilterNS {

inline constexpr int32_t kFilterID = 214;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class TintFilter : public ColorCorrectionFilter {
 public:
  TintFilter();

  void InitParameterMap(ParamDescription& map, unsigned options) override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  // The pass mixes by the amount itself; only a chooser map mixes afterwards, by the keep
  // factor in 256ths.
  float MixWithOriginalAmount() override { return mPixelChooserMap ? KeepFactor() * 256.0f : 0.0f; }

 private:
  // The source's share, 1 - amount / 100.
  float KeepFactor();
};

}  // namespace TintFilterNS
