// Rays out of a centre: every pixel takes one sample of the layer at a point pulled toward
// the centre (pushed away inside the ring of radius R) by k = R / distance, and scales the
// sample's alpha by the same k, so streaks stretch outwards and fade with distance.
#pragma once

#include "filters/light/lightrays/LightRaysParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace LightRaysFilterNS {

class KRVLightRaysRenderer : public BaseRenderer {
 public:
  // Fills the snapshot from the key frame; the chooser fields are the caller's.
  KRVLightRaysRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                       LightRaysParams& params);

  // A radius of exactly 0 clears the destination without a pass.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  LightRaysParams& mParams;
};

class LightRaysPass : public BaseGenericXYPass {
 public:
  LightRaysPass(Host* host, const PixWorld* source, const PixWorld* dest, const LightRaysParams* params)
      : BaseGenericXYPass(source, dest, host), mParams(params) {}

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  template <bool kRectangular, bool kChooser>
  void RenderRows(long top, long bottom);

  const LightRaysParams* mParams;
};

}  // namespace LightRaysFilterNS
