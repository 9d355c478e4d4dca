// Swirls an image with drifting random vortices, inside a spot, outside it or over the whole
// frame. Reads only its own identifiers and the spot-shape group from the key frame, so any
// caller whose key frame answers them can run it (the filter and a transition do).
#pragma once

#include <memory>

#include "filters/spots/turbulence/SpotTurbulenceParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace SpotTurbulenceFilterNS {

class SpotTurbulenceRenderer : public BaseRenderer {
 public:
  // Reads the key frame into the record, installs the spot and builds the vortex list.
  // Throws 4 when the vortices cannot be had.
  SpotTurbulenceRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                         SpotTurbulenceParams& params);
  ~SpotTurbulenceRenderer() override;

  // Renders every row of the destination (nothing for an image without pixels). A stop ends
  // the bands at their next check; the caller reports it.
  void Render();

  // Draws the vortices and keeps those that can reach the affected area.
  void SetupVortexList();

  // The frame-size factor: about the square root of the full-resolution area over 648 x 486.
  static float FrameFactor(float width, float height, float scaleX, float scaleY);

 private:
  void ReadKeyFrame();
  void InstallSpot();

  const PixWorld& mSource;
  const PixWorld& mDestination;
  SpotTurbulenceParams& mParams;
  std::unique_ptr<Vortex[]> mVortexStorage;
};

}  // namespace SpotTurbulenceFilterNS
