#pragma once

#include <cstdint>

#include "filters/blur/zoomblur/ZoomBlurParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace ZoomBlurFilterNS {

// Blurs along lines through a centre: every tap samples the pixel's direction from the centre
// at a scaled distance, the scales evenly spaced in their logarithm over the multi-pass plan.
// Also the zoom stage of a light effect, which accumulates straight with the exponent falloff.
class ZoomBlurRenderer : public BaseRenderer {
 public:
  // Reads its parameters from `keyFrame` by their fixed identifiers (description defaults where
  // the key frame has no value).
  ZoomBlurRenderer(Host* host, BaseKeyFrame& keyFrame, ZoomBlurParams& params);

  // `source` is a scratch image of dest's size that the passes overwrite (with an even pass
  // count it holds the result too). premultiplied: colour weighted by alpha (the filter),
  // else straight additive sums. exponentFalloff: the light effect's falloff, zoom capped at
  // twice zoomCap.
  void Render(const PixWorld& source, const PixWorld& dest, bool premultiplied, bool exponentFalloff, float zoomCap);
  void SetupZoomParams(const PixWorld& dest, bool exponentFalloff, float zoomCap);
  // One pass of n taps whose scales step by `ratio`, each weight times the pass gain g; skipped
  // when the host asks to stop.
  void RenderOneZoomPass(const PixWorld& read, const PixWorld& write, int n, float ratio, float g);

  // After the setup: ln z / ln s, saturated.
  int32_t WantedTapCount() const;

 private:
  // The tap scales of a pass of n taps, log step l.
  void FillTapScales(int n, float l);
  // The copy test and the weights of the pass values.
  void PreparePass();

  ZoomBlurParams& mParams;
};

class ZoomBlurPass : public BaseGenericXYPass {
 public:
  ZoomBlurPass(Host* host, const PixWorld* read, const PixWorld* write, const ZoomBlurParams& params)
      : BaseGenericXYPass(read, write, host), mParams(params) {}

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const ZoomBlurParams& mParams;
};

}  // namespace ZoomBlurFilterNS
