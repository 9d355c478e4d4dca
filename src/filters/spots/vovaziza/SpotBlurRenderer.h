// The Vova Ziza renderer: blurs by a radius that follows the spot's border band (full on one
// side, none on the other, a linear ramp across the band), inside or, inverted, outside the
// spot; optionally turns the ramp into a matte or key; or previews the ramp.
#pragma once

#include "image/render/BaseRenderer.h"
#include "filters/spots/vovaziza/SpotBlurParams.h"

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
  const PixWorld& mSource;
  const PixWorld& mDestination;
  SpotBlurParams& mParams;
};

}  // namespace SpotBlurFilterNS
