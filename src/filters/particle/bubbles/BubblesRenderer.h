// The bubbles of "KRV Daridar" and its obsolete twin: a field of translucent textured spheres
// that drift, wobble and swerve around a deflector, drawn over the destination (which the
// caller has cleared) from one frame's record. Any frame renders alone: the record carries the
// drift and the phase integrated since time 0.
#pragma once

#include "filters/particle/bubbles/BubblesParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace BubblesFilterNS {

class BubblesRenderer : public BaseRenderer {
 public:
  // Keeps references: the images and the record must outlive Render.
  BubblesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                  BubblesParams& params);
  ~BubblesRenderer() override;

  // Draws every bubble in bands of rows on the job queue. True when the host asked to stop
  // meanwhile: the destination then holds the bubbles drawn so far.
  bool Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  BubblesParams& mParams;
};

}  // namespace BubblesFilterNS
