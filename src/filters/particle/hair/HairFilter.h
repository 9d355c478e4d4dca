// "KRV Vara": hair grown from the layer (HairRenderer). The strands fall down the slope of a
// hairfall map taken from a layer or from the source, weighed by an optional weight map, and
// are lit by the built-in light or the composition's lights. With "Apply AE Mask" the layer's
// masks are first painted as glue strokes and the hair grows from the painted image. The pixel
// chooser can mask the source first, and the result is mixed back by its weight.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "filters/particle/common/ParticleFilter.h"
#include "filters/particle/hair/HairSettings.h"

class ShellLayer;

namespace HairFilterNS {

inline constexpr int32_t kFilterID = particlefamily::kVaraID;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

// What both Vara classes share: the light group's defaults, the frame's scales as the glue
// family's records hold them, and a layer parameter's image at the source's size (null when
// the control names no layer or the class has no such control).
KRVLightParamInitData LightDefaults();
struct Scales {
  float mDownsampleX = 1, mDownsampleY = 1, mInvPixelAspect = 1, mFieldAspectY = 1;
  float mScaleX = 1, mScaleY = 1, mInvScaleX = 1, mInvScaleY = 1;
};
std::unique_ptr<ShellLayer> FetchLayer(FilterShell& shell, uint32_t id, const PixWorld& source);

class HairFilter : public ParticleFilter {
 public:
  HairFilter();
  ~HairFilter() override;

  // The hair, stroke and light descriptions and "Mix with Original", each where missing.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // The stroke entities of the last render's masks (0 without the mask road or masks).
  int32_t MaskPathCount() const { return mMaskPathCount; }

 private:
  int32_t mMaskPathCount = 0;
};

}  // namespace HairFilterNS
