// The blob look: a channel of the blob image smoothed into a height field, cut away below the
// cut-off and shaded as lit, refracting liquid over the source. The constructor converts the
// key frame's bump values into the record; Render makes the height map and runs the lit pass.
#pragma once

#include "filters/stylize/duruzududo/DuruzududoParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace DuruzududoFilterNS {

class DuruzududoRenderer : public BaseRenderer {
 public:
  // The caller fills every field of the record but those the conversion writes.
  DuruzududoRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                     DuruzududoParams& params);
  ~DuruzududoRenderer() override;
  DuruzududoRenderer(const DuruzududoRenderer&) = delete;
  DuruzududoRenderer& operator=(const DuruzududoRenderer&) = delete;

  // An interrupted render leaves the destination as it was.
  void Render();
  // The height map of the blob's channel into mHeightMap, blurred unless interrupted; false
  // when interrupted.
  bool PrepFloat32Map(const PixWorld* blob, BlobMapChannel channel, float smoothness);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  DuruzududoParams& mParams;
};

}  // namespace DuruzududoFilterNS
