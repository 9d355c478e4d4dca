#pragma once

#include "filters/blur/blur/BlurRenderer.h"
#include "filters/blur/chromaluma/ChromaLumaBlurParams.h"
#include "filters/blur/common/FusedMix.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"

namespace ChromaLumaBlurFilterNS {

// The radius both triangle passes use for an amount: the Gaussian kind's, 1 / 0.43 times larger.
float ChromaLumaRadius(float amount);

// Blurs the luma, the chroma or one chroma axis of a YIQ form (the earlier conversion pair,
// chroma offset by one half) with two triangle passes.
class ChromaLumaBlurRenderer : public BaseRenderer {
 public:
  ChromaLumaBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                         ChromaLumaBlurParams& params);

  // Source into dest. Throws 4 when the work image cannot be had, -108 from a pass that
  // cannot allocate, 517 on a stop inside a pass. True when it made the offered mix too.
  bool Render(const FusedMix& mix = {});
  void RenderBlur(const PixWorld& source, const PixWorld& dest, bool blurAlpha);

 private:
  bool RenderFused(const FusedMix& mix, bool& mixed);
  KRVBlurFilterNS::BlurPassPlan Plan() const;

  const PixWorld& mSource;
  const PixWorld& mDest;
  ChromaLumaBlurParams& mParams;
};

}  // namespace ChromaLumaBlurFilterNS
