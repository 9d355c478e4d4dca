// Bends the layer about the line from "Point A" to "Point B": the renderer completes the
// frame's BenderParams from the key frame and runs BenderPass over the destination's rows,
// or copies the source when the bend has no effect.
#pragma once

#include "filters/distort/bender/BenderParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"

class ChannelProcessMap;

namespace BenderFilterNS {

class BenderRenderer : public BaseRenderer {
 public:
  // The view fields of `params` must be filled; the rest is filled here. `weights` is the
  // pixel chooser's map or null.
  BenderRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                 BenderParams& params, ChannelProcessMap* weights);

  void Render();

  const ChannelProcessMap* Weights() const { return mWeights; }

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  BenderParams& mParams;
  ChannelProcessMap* mWeights;
};

}  // namespace BenderFilterNS
