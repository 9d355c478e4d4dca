#pragma once

#include <cstdint>

#include "filters/blur/directional/DirectionalBlurParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace DirectionalBlurFilterNS {

// Blurs along a straight line of a direction and length over the multi-pass plan: "Blur" evenly
// over a segment centred on the pixel, "Smear" from a one-sided segment with exponential weights.
class DirectionalBlurRenderer : public BaseRenderer {
 public:
  DirectionalBlurRenderer(Host* host, BaseKeyFrame& keyFrame, DirectionalBlurParams& params);

  // `source` is a scratch image of dest's size that the passes overwrite (with an even pass
  // count it holds the result too).
  void Render(const PixWorld& source, const PixWorld& dest);
  void SetupParams(const PixWorld& dest);
  // One pass of n taps `step` pixels apart, each weight times g; skipped when the host asks to stop.
  void RenderOnePass(const PixWorld& read, const PixWorld& write, int n, float step, float g);

 private:
  DirectionalBlurParams& mParams;
};

class DirectionalBlurPass : public BaseGenericXYPass {
 public:
  DirectionalBlurPass(Host* host, const PixWorld* read, const PixWorld* write, const DirectionalBlurParams& params)
      : BaseGenericXYPass(read, write, host), mParams(params) {}

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const DirectionalBlurParams& mParams;
};

}  // namespace DirectionalBlurFilterNS
