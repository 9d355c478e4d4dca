// The noise renderer: uniformly distributed offsets added to every pixel of the source, on
// the red, green, blue and alpha channels, on the Y, I and Q of the YIQ model or on hue,
// lightness and saturation. The destination is rendered in bands of rows on the workers;
// the random numbers follow fixed tiles of rows, so the image depends on the seed, the time
// and the image size only.
#pragma once

#include <cstdint>

#include "filters/image/noise/KRVNoiseParams.h"
#include "image/ImageGeometry.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

class KRVNoiseRenderer : public BaseRenderer {
 public:
  // Reads the settings into params, in order: "Independent Noise", "Clip Channels",
  // "Random Seed", the four amounts and "Channels"; the filter has set time and mode.
  KRVNoiseRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                   KRVNoiseParams& params);
  ~KRVNoiseRenderer() override;

  // Renders the whole destination.
  void Render();

  // "Random Seed" as the renderer uses it: the whole number nearest to the value, halves up,
  // after limiting it to 0 ... 10000 (not a number: 0).
  static int32_t SeedOf(float value);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  KRVNoiseParams& mParams;
};

class KRVNoisePass : public BaseGenericXYPass {
 public:
  KRVNoisePass(Host* host, const PixWorld* source, const PixWorld* dest, const KRVNoiseParams& params)
      : BaseGenericXYPass(source, dest, host), mParams(params) {}
  ~KRVNoisePass() override;

  // Rows from the block's top up to its bottom, across the whole width.
  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const KRVNoiseParams& mParams;
};
