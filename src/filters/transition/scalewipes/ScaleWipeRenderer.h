// "KRV Zived Uzad"'s renderer: a line runs through "Scale Center" at right angles to
// "Direction"; ahead of it (behind it for negative amounts) the layer is stretched away from
// the line, ever more strongly with distance, by the chooser's weight; the other side is
// copied.
#pragma once

#include "image/render/BaseGenericXYParams.h"
#include "image/render/BaseRenderer.h"
#include "image/render/GenericXYProcess.h"

class ChannelProcessMap;
class FilterShell;
class PixWorld;

namespace ScaleWipeFilterNS {

class ScaleWipeParams : public BaseGenericXYParams {
 public:
  ScaleWipeParams(Host* host, const PixWorld& output);

  float mAmount = 0.0f;
  float mCenterX = 0.0f, mCenterY = 0.0f;  // parameter units
  float mTheta = 0.0f;                     // radians, "Direction" less 90 degrees
  const ChannelProcessMap* mWeightMap = nullptr;
};

class ScaleWipeRenderer : public BaseRenderer {
 public:
  // Reads the key frame into `params`.
  ScaleWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                    ScaleWipeParams& params);
  // Answers whether the host stopped the render.
  bool Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  ScaleWipeParams& mParams;
};

class ScaleWipePass : public BaseGenericXYPass {
 public:
  ScaleWipePass(Host* host, const PixWorld* source, const PixWorld* dest, const ScaleWipeParams& params);

  void RenderBlock(ShortRect& block, int32_t group) override;
  using BaseGenericXYPass::RenderColumn;
  using BaseGenericXYPass::RenderLine;

 private:
  const ScaleWipeParams& mParams;
};

}  // namespace ScaleWipeFilterNS
