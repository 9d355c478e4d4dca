// The Razidiri Ruze renderer: blurs by a radius that follows a four-stop gradient, linear or
// radial, eased between the stops and optionally repeated or mirrored beyond the last;
// optionally writes the radius into alpha as a matte or key, or previews it.
#pragma once

#include "filters/edges/razidiriruze/GradientBlurParams.h"
#include "image/render/BaseRenderer.h"
#include "pixelops/varblur/TableStorage.h"

class PixWorld;

namespace GradientBlurFilterNS {

class GradientBlurRenderer : public BaseRenderer {
 public:
  // Reads the key frame into the record and prepares the stops; never fails.
  GradientBlurRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                       GradientBlurParams& params);
  ~GradientBlurRenderer() override = default;

  // False when the render was stopped; the destination then holds the passes done so far.
  // Tables beyond kMostTableBytes end the render with the out-of-memory code before any
  // pass allocates.
  bool Render();
  // One blur pass from source to destination (they may be the same image): a tent when
  // `triangle` is not 0, else a box, with tables for render radii up to maxX, maxY.
  bool VariableSNQBlurAndMatte(const PixWorld& source, const PixWorld& destination, int triangle, float maxX,
                               float maxY);

  // The most the tables of one pass may take: 4 GiB.
  static constexpr uint64_t kMostTableBytes = uint64_t(4) << 30;

 private:
  // Runs the pass in `mode` over the whole destination; false when stopped.
  bool RunPass(const PixWorld& source, int32_t mode);

  const PixWorld& mSource;
  const PixWorld& mDestination;
  GradientBlurParams& mParams;
  // The blur tables of the passes, one after the other.
  TableStorage mTableSpace;
};

}  // namespace GradientBlurFilterNS
