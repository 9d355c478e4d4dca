// Runs the row-block pass of "KRV Vevazidi Radev" over the output on the job queue: the
// particles made once and drawn in shared row strips while a run of records keeps few enough
// of them, else made again by every block.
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

  // The most candidates the records of one shared run may make together; a record that alone
  // may make more has every block make the particles itself. Tests lower it.
  static constexpr double kMostSharedCandidates = 200000.0;
  static void SetMostSharedCandidatesForTesting(double most);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  ParticleWorldParams& mParams;
};

}  // namespace ParticleWorldFilterNS
