// The ball field of "KRV Diza Rivira": every grid point of the layer becomes a ball of its
// colour, scattered, tumbled, twisted about the image centre by an angle one of thirteen
// measures picks, seen in perspective and drawn with a per-pixel depth test. The renderer reads
// its settings from the key frame, owns the depth buffer and runs the pass over row bands.
#pragma once

#include <cstdint>
#include <memory>

#include "filters/particle/ballaction/BallActionParams.h"
#include "image/render/BaseRenderer.h"

class AEHost;
class Host;
class PixWorld;

namespace BallActionFilterNS {

// The camera distance in grid widths for "Perspective" p: 90 × (0.0002 (p − 0.25) + 0.98)^500
// + 0.04, in single precision.
float PerspectiveOf(float perspective);
// "Grid Spacing" as the distance between ball centres: (value + 1) × 2; a value below 0 or not
// finite counts as 0.
float GridSpacingOf(float value);
// "Random Seed" to the nearest integer, saturating; not a number gives 0.
int32_t RandomSeedOf(float value);

class BallActionRenderer : public BaseRenderer {
 public:
  // Reads the R fields of the record from the key frame and allocates the depth buffer (the
  // integer 4 is thrown when it cannot be had).
  BallActionRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                     BallActionParams& params);
  ~BallActionRenderer() override;
  BallActionRenderer(const BallActionRenderer&) = delete;
  BallActionRenderer& operator=(const BallActionRenderer&) = delete;

  // Draws every ball into the destination, which is not cleared first. True when the host
  // asked to stop meanwhile: the destination is then incomplete.
  bool Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  BallActionParams& mParams;
  std::unique_ptr<int32_t[]> mDepthCells;
};

}  // namespace BallActionFilterNS
