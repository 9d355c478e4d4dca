// Light Wipe's renderer: a shape (a band between two parallel edges, a circle or a turned
// square) grows from "Center"; inside it the layer is cleared, outside it light streaks run
// outward from the centre, coloured by the pixel on the shape's edge along the same ray (or
// by "Color") and fading with distance. "Reverse Transition" keeps the layer only inside a
// shrinking shape, with the light shining outward into the cleared area.
#pragma once

#include <cstdint>
#include <memory>

#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"
#include "platform/pixels/PixelTypes.h"

class AreaResample;
class FilterShell;
class PixWorld;

namespace LightWipeFilterNS {

class LightWipeParams : public BaseGenericXYParams {
 public:
  LightWipeParams(FilterShell& shell, const PixWorld& output);
  // The same from the host alone.
  LightWipeParams(Host* host, const PixWorld& output);

  float mCenterX = 0.0f, mCenterY = 0.0f;  // parameter units
  int32_t mAnimation = 0;
  float mSize = 0.0f;       // percent
  float mIntensity = 0.0f;
  float mAngle = 0.0f;      // radians, minus "Orientation"
  float mProgress = 0.0f;   // 0 at the start of the transition, 1 at its end
  PixFloat mColour{};
  bool mColourFromSource = false;
  bool mReverse = false;
  int32_t mShape = 0;
  bool mHighQuality = false;
};

class LightWipeRenderer : public BaseRenderer {
 public:
  // Reads the key frame into `params`.
  LightWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                    LightWipeParams& params);
  // Answers whether the host stopped the render.
  bool Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mTarget;
  LightWipeParams& mParams;
};

class LightWipePass : public BaseGenericXYPass {
 public:
  // Throws 4 (out of memory) when the resampler cannot be made.
  LightWipePass(Host* host, const PixWorld* source, const PixWorld* target, const LightWipeParams& params, int unused);
  ~LightWipePass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;
  using BaseGenericXYPass::RenderColumn;
  using BaseGenericXYPass::RenderLine;

 private:
  const LightWipeParams& mParams;
  std::unique_ptr<AreaResample> mResampler;
};

}  // namespace LightWipeFilterNS
