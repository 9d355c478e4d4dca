/*
 * Draws one world into another through a single PolygonBlur render. Both quads are shifted into
 * their world's own pixels, then passed with the transparency mode in a DistortionData marked as
 * flat mapping.
 */
#include "resample/polygon/PolygonResize.h"

#include "image/PixWorld.h"
#include "pixelops/maputil/ResampleServices.h"
#include "resample/polygon/PolygonBlur.h"

namespace {

LayerTransparency TransparencyOf(int selector) {
  switch (selector) {
    case kLayerOpaque:
    case kLayerSparse:
    case kLayerNoComposite:
      return static_cast<LayerTransparency>(selector);
    default:
      return kLayerNormal;
  }
}

// Corners in the world's own pixels (its box may not start at 0).
void ToPixels(const Vector2* corners, const ShortRect& box, Vector2* out) {
  // The vertical is in x, hence top is subtracted from x and left from y.
  for (int i = 0; i < 4; ++i) out[i] = Vector2{corners[i].x - float(box.top), corners[i].y - float(box.left)};
}

}  // namespace

void PolygonResize(Host* host, const PixWorld& src, const PixWorld& dst, const ResizeQuad& quad) {
  Vector2 destination[4], source[4];
  ToPixels(quad.destination, dst.Box(), destination);
  ToPixels(quad.source, src.Box(), source);
  // The data points at the two local arrays, so they must stay alive until Render returns.
  DistortionData data;
  data.destPoly = destination;
  data.sourcePoly = source;
  data.flatMapping = true;
  data.transparency = TransparencyOf(quad.layerTransparency);
  PolygonBlur blur(host, dst, nullptr, data, true, false);
  blur.Render(src);
}
