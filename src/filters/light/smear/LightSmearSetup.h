// The first stage of the smeared light effects: from the layer, the light image that is to
// shine. It keeps the pixels whose premultiplied luma reaches the threshold, can turn the
// alpha into a halo (soft edges bright, solid interiors dark) after a small cross blur, and
// fades the alpha linearly with the distance from the light position. The colours stay
// premultiplied by the layer's (boosted) alpha; only the alpha carries the falloff.
#pragma once

#include <cstdint>

#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

class FilterShell;

namespace lightsmear {

// The parameters the stage reads from the key frame.
inline constexpr uint32_t kLightPositionXID = 0x8F0020;
inline constexpr uint32_t kLightPositionYID = 0x8F0021;
inline constexpr uint32_t kLightFocusID = 0x8F0025;
inline constexpr uint32_t kHaloAlphaID = 0x8F0026;
inline constexpr uint32_t kThresholdID = 0x8F0027;

// One frame's settings. sx and sy of the base turn image pixels into full-resolution,
// square-pixel units.
class LightSmearSetupParams : public BaseGenericXYParams {
 public:
  LightSmearSetupParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same factors from the host.
  LightSmearSetupParams(Host* host, const PixWorld& dest);

  float ScaleX() const { return mInverseScaleX; }
  float ScaleY() const { return mInverseScaleY; }

  float mThreshold = 0.0f;  // the luma below which a pixel gives no light, in channel units
  bool mHaloAlpha = false;
  double mRadius = 0.0;     // full-resolution units; the light reaches twice as far
  float mCenterY = 0.0f;    // the light position, full-resolution units
  float mCenterX = 0.0f;
  float mHaloBlurWeight = 0.0f;  // the cross blur's neighbour weight; 0 without the halo
};

class LightSmearSetupRenderer : public BaseRenderer {
 public:
  // Fills `params` from `keyFrame`; `fieldAspectY` is the filter's field-rendering aspect.
  LightSmearSetupRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                          LightSmearSetupParams& params, float fieldAspectY);

  // Writes the light image into dest. With the halo the cross blur runs first, and the pass
  // works in place on its result; a stop after the blur skips the pass.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  LightSmearSetupParams& mParams;
};

class LightSmearSetupPass : public BaseGenericXYPass {
 public:
  LightSmearSetupPass(Host* host, const PixWorld* input, const PixWorld* dest, const LightSmearSetupParams* params)
      : BaseGenericXYPass(input, dest, host), mParams(params) {}

  // Whole destination rows block.top .. block.bottom - 1; every output pixel depends on the
  // same input pixel only, so the input may be the destination.
  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const LightSmearSetupParams* mParams;
};

}  // namespace lightsmear
