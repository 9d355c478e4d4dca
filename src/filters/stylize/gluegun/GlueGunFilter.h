// "KRV Vuzo Zez": a glossy stroke of glue painted over the layer along the animated brush or
// the layer's masks, its blobs' height field lit and refracting the layer. The pixel chooser
// blends the result back or limits the blobs, the tracker may drive the brush or the light.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "shell/params/KRVFilterShell.h"

namespace GlueGunFilterNS {

inline constexpr int32_t kFilterID = 200;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GlueGunFilter : public StylizeFilter, public KRVFilterShell {
 public:
  GlueGunFilter();

  // Float colour, and the host's composition lights.
  PF_OutFlags2 GetOutFlags2() const override { return 0x1004; }
  // The filter's own descriptions; the light group's and the chooser's come after them.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 private:
  // Strokes of the current render: 1 for the brush, else the mask paths taken.
  int32_t mNumStrokes = 0;
};

}  // namespace GlueGunFilterNS
