#pragma once

#include "filters/distort/bendit/BendItParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"

namespace BendItFilterNS {

// Curls the strip of the layer from "Start" towards "End" round a circle. Works on any key
// frame: the constructor reads the points, "Bend", "Render Prestart" and "Distort" into the
// caller's params, whose view scales must already be set; the destination is expected
// cleared, and only the pixels the strip covers are written.
class BendItRenderer : public BaseRenderer {
 public:
  BendItRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                 BendItParams& params);

  // Nothing when start and end meet.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  BendItParams& mParams;
};

}  // namespace BendItFilterNS
