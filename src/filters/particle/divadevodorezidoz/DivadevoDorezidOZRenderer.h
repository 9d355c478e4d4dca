// The renderer of "KRV Divadevo Dorezid OZ": sets the snapshot's quality and seed and runs the
// band pass over the destination on the job queue.
#pragma once

#include <cstdint>

#include "filters/particle/divadevodorezidoz/DivadevoDorezidOZParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace KRVDivadevoDorezidOZFilterNS {

class DivadevoDorezidOZRenderer : public BaseRenderer {
 public:
  // High quality when the host's quality is 2; the seed trunc("Random Seed" + 0.5) of the key
  // frame. Keeps references: the images and the snapshot must outlive Render.
  DivadevoDorezidOZRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                            DivadevoDorezidOZParams& params);
  ~DivadevoDorezidOZRenderer() override;

  // Particles at most made once per render and shared by the bands; more are made again by
  // every band, which keeps the memory small.
  static constexpr int64_t kMostSharedParticles = 1500000;

  // Draws every batch in bands of rows (`groups` 0: one per processor, or two per processor
  // when the bands share one list of the particles). True when the host asked to stop.
  // `shareParticles` false makes every band make the particles itself.
  bool Render(int groups = 0, bool shareParticles = true);

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  DivadevoDorezidOZParams& mParams;
};

}  // namespace KRVDivadevoDorezidOZFilterNS
