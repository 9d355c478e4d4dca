// "KRV Glass": a sheet of lit, refracting glass over the layer, shaped by one channel of a bump
// layer (the layer itself without one) or of glue strokes painted along the layer's masks. The
// pixel chooser weakens the height, the lighting or the refraction per pixel; the tracker may
// drive the chooser's point or the light.
#pragma once

#include <cstdint>
#include <span>

#include "filters/stylize/common/StylizeFilter.h"
#include "shell/params/KRVFilterShell.h"

namespace GlassFilterNS {

inline constexpr int32_t kFilterID = 198;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class GlassFilter : public StylizeFilter, public KRVFilterShell {
 public:
  GlassFilter();

  // Float colour, and the host's composition lights.
  PF_OutFlags2 GetOutFlags2() const override { return 0x1004; }
  // The bump group's descriptions always, the others where missing; the light group's and the
  // chooser's come after them.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The mask paths of the last render's strokes (0 without the mask road or without masks).
  int32_t NumMaskPaths() const { return mNumMaskPaths; }

 protected:
  // The bump image of the mask road: the source cut out along glue strokes painted on the
  // masks, or the source itself without a mask. A non-zero answer ends the render. Virtual so
  // that a test can look at the bump the road made.
  virtual PF_Err PaintMaskBump(const PixWorld& source, const PixWorld& dest, PixWorld& bump);

 private:
  int32_t mNumMaskPaths = 0;
};

}  // namespace GlassFilterNS
