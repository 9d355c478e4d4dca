// "KRV Vuzo Zez": a glossy stroke of glue painted over the layer along the animated brush or
// the layer's masks, its blobs' height field lit and refracting the layer. The pixel chooser
// blends the result back or limits the blobs, the tracker may drive the brush or the light.
// The obsolete twin of older projects (GlueGunFilterObs.h) shares this code.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "shell/params/KRVFilterShell.h"

class AEMaskPositionProvider;
struct GlueGunParams;

namespace GlueGunFilterNS {

inline constexpr int32_t kFilterID = 200;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GlueGunFilter : public StylizeFilter, public KRVFilterShell {
 public:
  GlueGunFilter();

  // Float colour, and the host's composition lights; the twin neither.
  PF_OutFlags2 GetOutFlags2() const override { return mObsolete ? 0 : 0x1004; }
  // The filter's own descriptions; the light group's and the chooser's come after them.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  // The member `filterId` with `table`; `obsolete`: the twin of older projects, brush only
  // (its "Path Type" has no control), fixed lighting, the older stroke setup, no handle.
  GlueGunFilter(int32_t filterId, std::span<const AEParamInfo> table, bool obsolete);

 private:
  // The brush or the mask paths, by "Path Type" (the current filter only).
  void EnablePathControls();
  // The stroke setup of this filter: the twin takes the older one.
  int RunSetup(const PixWorld& dest, GlueGunParams& params, AEMaskPositionProvider* provider);

  const bool mObsolete;
  // Strokes of the current render: 1 for the brush, else the mask paths taken.
  int32_t mNumStrokes = 0;
};

}  // namespace GlueGunFilterNS
