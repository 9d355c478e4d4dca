// "KRV Duruzududo": lit, refracting liquid blobs over the layer, shaped by one channel of a blob
// layer (the layer itself without one) and cut away below "Cut Off". The pixel chooser weakens
// the blob slope, the lighting or the refraction per pixel; the tracker may drive the chooser's
// point or the light.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/stylize/common/StylizeFilter.h"
#include "filters/stylize/glassfamily/GlassFamilyRows.h"
#include "lighting/KRVLight.h"
#include "shell/params/KRVFilterShell.h"

namespace DuruzududoFilterNS {

inline constexpr int32_t kFilterID = 197;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// The "Apply PixelChooser" switches both blob filters offer.
std::span<const glassfamily::ChooserSwitch> ChooserSwitches();
// A blob filter's descriptions: `own`, then "Mix with Original" and the "Apply PixelChooser" group.
std::vector<familydescriptors::DescriptorRow> WithMixAndChooser(std::span<const familydescriptors::DescriptorRow> own);

// What sets a blob filter apart: the current one and its obsolete twin share the code.
struct DuruzududoVariant {
  int32_t filterId;
  std::span<const AEParamInfo> (*table)();
  // The filter's own descriptions, the mix and the "Apply PixelChooser" group's included.
  std::vector<familydescriptors::DescriptorRow> (*descriptors)();
  KRVLightParamInitData light;
  // The older filter: the light read raw, its surface terms held to a sum of 1 and its
  // direction taken from "Light Position", the renderer's compatibility formulas; no handles,
  // and the chooser alone supervises.
  bool obsolete;
};

class DuruzududoFilter : public StylizeFilter, public KRVFilterShell {
 public:
  DuruzududoFilter();

  // Float colour, and the host's composition lights; the twin neither.
  PF_OutFlags2 GetOutFlags2() const override { return mVariant.obsolete ? 0 : 0x1004; }
  // The own descriptions, then the light group's and the chooser's.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  void RegisterGenericWidgets(PF_EventExtra* event, ContainerOverlay& container) override;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

 protected:
  explicit DuruzududoFilter(const DuruzududoVariant& variant);

 private:
  // The light of one render; the twin's as the older filter made it.
  void FillLight(KRVLightParams& light, const PixWorld& dest, float scaleX, float scaleY);

  const DuruzududoVariant& mVariant;
};

// The older filter's surface terms: ambient, diffuse and specular, each divided by their sum
// where that sum, in single precision, exceeds 1.
void SurfaceTermsWithinOne(KRVLightParams& light);
// The older filter's direction toward the light from "Light Position" (px, py), fractions of
// the layer: (x, y, 1 − 2·√(x² + y²)) with x = px − 0.5 and y = py − 0.5, made unit length. The
// light falls perpendicularly onto the layer from over its centre, grazes it from half the
// layer's size away and comes from behind beyond that.
Vector3 LightDirectionFromPosition(float px, float py);

}  // namespace DuruzududoFilterNS
