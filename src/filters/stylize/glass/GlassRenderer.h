// The glass look: a channel of the bump image smoothed into a height field that refracts and
// lights the source like a sheet of glass. The constructor converts the key frame's bump
// values into the record; Render makes the height map and runs the lit pass.
#pragma once

#include "filters/stylize/glass/GlassParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace GlassFilterNS {

class GlassRenderer : public BaseRenderer {
 public:
  // The caller fills every field of the record but those the conversion writes.
  GlassRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                GlassParams& params);
  ~GlassRenderer() override;
  GlassRenderer(const GlassRenderer&) = delete;
  GlassRenderer& operator=(const GlassRenderer&) = delete;

  // An interrupted render leaves the destination as it was.
  void Render();
  // The height map of the bump's channel into mHeightMap, blurred unless interrupted; false
  // when interrupted.
  bool PrepFloat32Map(const PixWorld* bump, GlassMapChannel channel, float smoothness);

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  GlassParams& mParams;
};

}  // namespace GlassFilterNS
