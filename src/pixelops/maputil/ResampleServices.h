#pragma once

#include "image/PixWorld.h"
#include "platform/math/Geometry.h"

class Host;
class KeyFrame;

// What resizing and zooming render through: the polygon resampler and the DVE renderer of
// the resampling subsystem, installed by it at start-up. Without them ResizePixMap (when no
// fast path applies) and ZoomPixMap fail with kImageServiceMissingErr.

// One quadrilateral mapped onto another: corners top-left, top-right, bottom-right,
// bottom-left, each (row, column) of its world's box, with the resampler's layer-transparency
// selector (1, 0 or 4) and the factors and flag the resize sets.
struct ResizeQuad {
  Vector2 destination[4];
  Vector2 source[4];
  float factorA = 1.0f;
  float factorB = 1.0f;
  bool flag = true;
  int layerTransparency = 4;
};

struct ResampleServices {
  // Renders src into dst through a polygon resampler built over dst with the quad.
  void (*polygonResize)(Host* host, const PixWorld& src, const PixWorld& dst, const ResizeQuad& quad) = nullptr;
  // Draws src into dst through the DVE renderer with the key frame's scale and position
  // (its matrix initialised from the key frame at time 0).
  void (*dveDraw)(Host* host, const PixWorld& src, const PixWorld& dst, KeyFrame& frame) = nullptr;
};

ResampleServices& GetResampleServices();
