// The renderer of "KRV Divadevo Dorezid OZ": sets the snapshot's quality and seed and runs the
// band pass over the destination on the job queue.
#pragma once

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

  // Draws every batch in bands of rows (`groups` 0: one per processor). True when the host
  // asked to stop.
  bool Render(int groups = 0);

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  DivadevoDorezidOZParams& mParams;
};

}  // namespace KRVDivadevoDorezidOZFilterNS
