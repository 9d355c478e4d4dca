// The Diro Viver renderer: a grid of shaded spheres, one per cell in the source pixel's
// colour, on a cyclic path in depth about "Source Position", drawn through a depth buffer in
// row blocks on the job queue.
#pragma once

#include "filters/particle/diroviver/StarBurstParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace StarBurstFilterNS {

// "Grid Spacing" as the renderer uses it: a positive value below the valid 0.25 counts as
// 0.25; 0, negative values and NaN stay as they are (no cells are drawn).
float GridSpacingOf(float value);

class StarBurstRenderer : public BaseRenderer {
 public:
  // Fills `params` from the key frame and makes the depth buffer; throws the memory error when
  // it cannot be had.
  StarBurstRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                    StarBurstParams& params);
  ~StarBurstRenderer() override;

  // Draws the spheres; nothing for a cell size that is not a positive number.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  StarBurstParams& mParams;
};

}  // namespace StarBurstFilterNS
