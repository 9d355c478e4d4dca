// "KRV Vavi Dededidezo": drifting random vortices swirl the layer inside a spot shape, outside
// it ("Invert Spot") or over the whole frame (spot shape "None"). The chooser's weight scales
// the displacement itself, so the final mix is the plain one by "Mix with Original".
#pragma once

#include <cstdint>
#include <span>

#include "filters/spots/common/SpotFilter.h"

namespace SpotTurbulenceFilterNS {

inline constexpr int32_t kFilterID = imagefamily::kVaviDededidezoID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class SpotTurbulenceFilter : public SpotFilter {
 public:
  SpotTurbulenceFilter();
  ~SpotTurbulenceFilter() override;

  PF_Err InitParamObjects() override;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  bool SetCustomUIFlags() override { return true; }
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 private:
  void SuperviseSpotControls();
  // The frame's time in seconds (0 without the host's record or its time scale).
  float TimeInSeconds() const;
};

}  // namespace SpotTurbulenceFilterNS
