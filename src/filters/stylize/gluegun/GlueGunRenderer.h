// The glue image from a filled stroke record: the strokes drawn as blobs into a height map,
// smoothed under the pixel chooser, then lit and refracted pixel by pixel.
#pragma once

#include <cstdint>

#include "image/render/BaseRenderer.h"

class PixWorld;
struct GlueGunParams;

namespace GlueGunFilterNS {

class GlueGunRenderer : public BaseRenderer {
 public:
  // numStrokes is the stroke count of the setup that filled the record.
  GlueGunRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                  int32_t numStrokes, GlueGunParams& params);

  // Renders into the destination; an abort leaves it partly written.
  void Render();

 private:
  bool StopRequested() const;

  const PixWorld& mSource;
  const PixWorld& mDest;
  GlueGunParams& mParams;
  int32_t mNumStrokes;
};

}  // namespace GlueGunFilterNS
