// "KRV Glass": a sheet of lit, refracting glass over the layer, shaped by one channel of a bump
// layer (the layer itself without one) or of glue strokes painted along the layer's masks. The
// pixel chooser weakens the height, the lighting or the refraction per pixel; the tracker may
// drive the chooser's point or the light.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/glass/GlassParams.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "lighting/KRVLight.h"
#include "shell/params/KRVFilterShell.h"

namespace GlassFilterNS {

inline constexpr int32_t kFilterID = 198;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The mask-path and stroke descriptions of the current filter, which the twin keeps without
// controls, and the "Apply PixelChooser" switches both filters offer.
std::span<const familydescriptors::DescriptorRow> StrokeDescriptors();
std::span<const glassfamily::ChooserSwitch> ChooserSwitches();

// What sets a glass filter apart: the current one and its obsolete twin share the code.
struct GlassVariant {
  int32_t filterId;
  std::span<const AEParamInfo> (*table)();
  // The filter's own descriptions, the mix and the "Apply PixelChooser" group's included.
  std::vector<familydescriptors::DescriptorRow> (*descriptors)();
  KRVLightParamInitData light;
  // The older filter: the light read raw and a point light placed by the older rule, the
  // renderer's compatibility formulas; no handles, and the chooser alone supervises.
  bool obsolete;
};

class GlassFilter : public StylizeFilter, public KRVFilterShell {
 public:
  GlassFilter();

  // Float colour, and the host's composition lights; the twin neither.
  PF_OutFlags2 GetOutFlags2() const override { return mVariant.obsolete ? 0 : 0x1004; }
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
  explicit GlassFilter(const GlassVariant& variant);

  // The bump image of the mask road: the source cut out along glue strokes painted on the
  // masks, or the source itself without a mask. A non-zero answer ends the render. Virtual so
  // that a test can look at the bump the road made.
  virtual PF_Err PaintMaskBump(const PixWorld& source, const PixWorld& dest, PixWorld& bump);

 private:
  // The light of one render: raw values and the older point rule for the twin; a light that
  // is not finite comes from straight above.
  void FillLight(GlassParams& params, const PixWorld& dest);

  const GlassVariant& mVariant;
  int32_t mNumMaskPaths = 0;
};

// The obsolete twin's point light over a destination of width × height pixels:
// (W·px, H·py, e × ((W + H) / 3, the remainder dropped) + 0.001).
Vector3 ObsoletePointLight(int32_t width, int32_t height, float elevation, float px, float py);
// A light vector that is not finite counts as the distant light straight above, (0, 0, 1).
void LightFromAboveWhereNotFinite(KRVLightParams& light);

}  // namespace GlassFilterNS
