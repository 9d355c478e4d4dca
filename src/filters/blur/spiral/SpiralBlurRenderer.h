#pragma once

#include <cstdint>

#include "filters/blur/spiral/SpiralBlurParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

namespace SpiralBlurNS {

// Blurs every pixel along a logarithmic spiral about a centre: each tap turns the pixel's
// offset from the centre and scales it, the taps spread over the multi-pass plan. One
// renderer serves a pure spin, a zoom-and-spin and their one-sided trails, in four modes
// (SpiralBlurMode).
class SpiralBlurRenderer : public BaseRenderer {
 public:
  // Reads its parameters from `keyFrame` by their fixed identifiers (description defaults where
  // the key frame has no value).
  SpiralBlurRenderer(Host* host, BaseKeyFrame& keyFrame, SpiralBlurParams& params);

  // `source` is a scratch image of dest's size that the passes overwrite (with an even pass
  // count it holds the result too). `limit` caps the scale and the angle of modes 2 and 3's
  // smears at twice its value.
  void Render(const PixWorld& source, const PixWorld& dest, int mode, float limit);
  void SetupSpiralParams(const PixWorld& dest, int mode, float limit);
  // One pass of n taps stepping by v in the logarithm of the scale and by theta in angle, each
  // weight times the pass gain g; skipped when the host asks to stop.
  void RenderOneSpiralPass(const PixWorld& read, const PixWorld& write, int n, float v, float theta, float g);

  // After the setup: the plan's wanted tap count from the scale and angle counts, saturated.
  int32_t WantedTapCount() const;

 private:
  void FillTapMatrices(int n, float v, float theta);
  void PreparePass();

  SpiralBlurParams& mParams;
};

class SpiralBlurPass : public BaseGenericXYPass {
 public:
  SpiralBlurPass(Host* host, const PixWorld* read, const PixWorld* write, const SpiralBlurParams& params)
      : BaseGenericXYPass(read, write, host), mParams(params) {}

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const SpiralBlurParams& mParams;
};

}  // namespace SpiralBlurNS
