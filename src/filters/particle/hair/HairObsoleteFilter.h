// The earlier "KRV Vara" (filter 303), kept so that old projects render: the older, shorter
// control set with small identifiers and a light of its own ("Light/Shadow"), grown by
// HairRenderer in its legacy strand model. The current set's controls that this class lacks
// are described but have no control, so the renderer reads their defaults: the hair falls
// down the image, never curls, and its roots are jittered by a whole grid step.
#pragma once

#include <cstdint>
#include <span>

#include "filters/particle/common/ParticleFilter.h"

namespace HairFilterNS {
class HairRenderer;
}

namespace HairFilterObsNS {

inline constexpr int32_t kFilterID = particlefamily::kVaraObsID;

inline constexpr uint32_t kHairfallLayerID = 1;

// The static parameter table, indexed by control number.
std::span<const AEParamInfo> sParamArray();

class HairFilter : public ParticleFilter {
 public:
  HairFilter();
  ~HairFilter() override;

  // The old controls, the current set's read defaults, the light group and "Mix with
  // Original", each where the map holds none yet.
  void InitParameterMap(ParamDescription& map, unsigned flags) override;
  PF_Err HandleUserChangedSupervisorParameter() override;
  using AEPixelChooserFilter::HandleUserChangedSupervisorParameter;
  PF_Err Render(const PixWorld& source, const PixWorld& dest) override;

  // Always 0: this class paints no mask strokes.
  int32_t MaskPathCount() const { return mMaskPathCount; }

 protected:
  // Called with the renderer before it grows the strands, and with the hair source, the
  // hairfall image and the light it was built with; a test looks at its settings here.
  virtual void InspectRenderer(const HairFilterNS::HairRenderer& renderer, const PixWorld& hairSource,
                               const PixWorld* hairfall, const KRVLightParams& light) {
    (void)renderer, (void)hairSource, (void)hairfall, (void)light;
  }

 private:
  int32_t mMaskPathCount = 0;
};

}  // namespace HairFilterObsNS
