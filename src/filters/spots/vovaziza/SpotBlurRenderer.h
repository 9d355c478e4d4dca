// The Vova Ziza renderer: blurs by a radius that follows the spot's border band (full on one
// side, none on the other, a linear ramp across the band), inside or, inverted, outside the
// spot; optionally turns the ramp into a matte or key; or previews the ramp.
#pragma once

#include <vector>

#include "image/render/BaseRenderer.h"
#include "filters/spots/vovaziza/SpotBlurParams.h"
#include "pixelops/varblur/TableStorage.h"

class PixWorld;

namespace SpotBlurFilterNS {

class SpotBlurRenderer : public BaseRenderer {
 public:
  // Reads the key frame into the record and installs the spot shape.
  SpotBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                   SpotBlurParams& params);
  ~SpotBlurRenderer() override = default;

  // False when the render was stopped; the destination then holds the passes done so far.
  bool Render();
  // One blur pass from source to destination (they may be the same image): a tent when
  // `triangle` is not 0, else a box, with tables for render radii up to maxX, maxY.
  bool VariableSNQBlurAndMatte(const PixWorld& source, const PixWorld& destination, int triangle, float maxX,
                               float maxY);

 private:
  // Lends the passes a plane for the spot weights, measured once.
  void KeepWeights();

  const PixWorld& mSource;
  const PixWorld& mDestination;
  SpotBlurParams& mParams;
  // The blur tables of the passes, one after the other.
  TableStorage mTableSpace;
  // The spot weights the passes after the first reuse.
  std::vector<float> mWeightPlane;
};

}  // namespace SpotBlurFilterNS
