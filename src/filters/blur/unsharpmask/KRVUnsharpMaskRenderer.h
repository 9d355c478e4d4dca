#pragma once

#include "filters/blur/unsharpmask/KRVUnsharpMaskParams.h"
#include "image/ImageGeometry.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace KRVUnsharpMaskFilterNS {

// Blurs a copy of the source twice with a triangle, restores the channels not to sharpen,
// then adds each channel's thresholded difference from the blur back, amplified.
class KRVUnsharpMaskRenderer : public BaseRenderer {
 public:
  // Reads channel mode, radii (linked, halved for fields, scaled to the render, bent by the
  // curve), amount and threshold ratio into params.
  KRVUnsharpMaskRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                         KRVUnsharpMaskParams& params);
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  KRVUnsharpMaskParams& mParams;
};

// Rows of the destination (holding the blur) become the sharpened source.
class KRVUnsharpMaskPass : public BaseGenericXYPass {
 public:
  KRVUnsharpMaskPass(Host* host, const PixWorld* source, const PixWorld* dest, const KRVUnsharpMaskParams& params)
      : BaseGenericXYPass(source, dest, host), mParams(params) {}
  void RenderBlock(ShortRect& block, int32_t group) override;

  // The threshold in the build's levels: limited in floating point before any conversion,
  // so a huge ratio (amount 0) lands on white instead of overflowing an integer.
  static float ThresholdLevel(float ratio);

 private:
  const KRVUnsharpMaskParams& mParams;
};

}  // namespace KRVUnsharpMaskFilterNS
