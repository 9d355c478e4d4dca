// "KRV Duruzududo": lit, refracting liquid blobs over the layer, shaped by one channel of a blob
// layer (the layer itself without one) and cut away below "Cut Off". The pixel chooser weakens
// the blob slope, the lighting or the refraction per pixel; the tracker may drive the chooser's
// point or the light.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "shell/params/KRVFilterShell.h"

namespace DuruzududoFilterNS {

inline constexpr int32_t kFilterID = 197;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class DuruzududoFilter : public StylizeFilter, public KRVFilterShell {
 public:
  DuruzududoFilter();

  // Float colour, and the host's composition lights.
  PF_OutFlags2 GetOutFlags2() const override { return 0x1004; }
  // The own descriptions, then the light group's and the chooser's.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;
};

}  // namespace DuruzududoFilterNS
