// The slow noise generator: random noise that drifts over time, added to an image in place and
// softened with two triangle blurs. Filters of other families own its parameters and run it on
// an image of their own.
#pragma once

#include <cstdint>

#include "filters/distort/slownoise/SlowNoiseParams.h"
#include "image/ImageGeometry.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

class SlowNoiseRenderer : public BaseRenderer {
 public:
  // Reads amount, blur, frequency and channel into params; the caller has set the time.
  SlowNoiseRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                    SlowNoiseParams& params);
  ~SlowNoiseRenderer() override;

  // The noise, then two triangle blurs of the destination (the second skipped on a stop).
  void Render();

  // The radius of each blur in one direction for a blur size in full-resolution pixels and
  // that direction's scale (output pixels per full-resolution unit).
  static float BlurRadius(float size, float scale);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  SlowNoiseParams& mParams;
};

// Adds the noise to the rows of a block.
class SlowNoisePass : public BaseGenericXYPass {
 public:
  SlowNoisePass(Host* host, const PixWorld* source, const PixWorld* dest, const SlowNoiseParams& params)
      : BaseGenericXYPass(source, dest, host), mParams(&params) {}
  ~SlowNoisePass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;

 private:
  const SlowNoiseParams* mParams;
};
