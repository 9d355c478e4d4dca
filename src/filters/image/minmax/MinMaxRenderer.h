// Grey-scale erosion and dilation by a rectangle, and opening and closing by both in turn, as
// separable row and column passes; a fractional radius may blend the two neighbouring odd
// window sizes.
#pragma once

#include "filters/image/minmax/MinMaxParams.h"
#include "image/PixWorld.h"
#include "image/render/BaseRenderer.h"

namespace MinMaxFilterNS {

class MinMaxRenderer : public BaseRenderer {
 public:
  // The radii are in pixels of the rendered image.
  MinMaxRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                 float horizontalRadius, float verticalRadius);

  // Renders the source into the destination; true when the host stopped it.
  bool Render();

  // The window sizes and interpolation of both directions; force asks for interpolation
  // wherever the image leaves room for it.
  void SetupFilterWidths(MinMaxParams& params, bool force) const;
  // One pass of the params' direction and operation; source and destination may be one image.
  bool RenderMinMaxPass(const PixWorld& source, const PixWorld& dest, const MinMaxParams& params);
  // dest = narrow + (wide - narrow) x fraction, every channel.
  static void MixImages(const PixWorld& dest, const PixWorld& wide, const PixWorld& narrow, float fraction);

 private:
  // The passes of a single operation, or of a combined one, from source into dest.
  bool RenderSingle(const MinMaxParams& params, bool horizontal, bool vertical);
  bool RenderCombined(const PixWorld& dest, MinMaxParams params);

  const PixWorld& mSource;
  const PixWorld& mDest;
  float mHorizontalRadius;
  float mVerticalRadius;
};

}  // namespace MinMaxFilterNS
