// Runs the row-block pass of "KRV Vevazidi Radev" over the output on the job queue.
#pragma once

#include "filters/particle/vevazidiradev/ParticleWorldParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace ParticleWorldFilterNS {

class ParticleWorldRenderer : public BaseRenderer {
 public:
  // Sets the params' quality from the host and their seed from the key frame's "Random Seed".
  ParticleWorldRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                        ParticleWorldParams& params);
  ~ParticleWorldRenderer() override;
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  ParticleWorldParams& mParams;
};

}  // namespace ParticleWorldFilterNS
