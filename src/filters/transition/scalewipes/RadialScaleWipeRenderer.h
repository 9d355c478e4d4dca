// The ring renderer of the scale wipes: a hole around "Center" (round, or in the rectangular
// form a square-to-circle shape turned by "Rotate Shape") leaves the layer transparent, and
// everything the hole covers is squeezed with the layer around it into a ring outside the
// hole; beyond the ring the layer is untouched. In reverse the layer is kept inside and
// squeezed into a ring outside, beyond which it is transparent. Every value comes from the
// key frame; the geometry is compared in squared measure.
#pragma once

#include <cstdint>

#include "image/render/BaseKRVRenderer.h"

namespace scalewipe {

// The frame's geometry, in parameter units of the squared measure.
struct RingGeometry {
  bool rectangular = false;
  float undistort = 0.0f;  // u
  float shapeMix = 0.0f;
  bool rotate = false;
  float cosine = 1.0f, sine = 0.0f;
  float progress = 0.0f;
  bool reverse = false;
  float cx = 0.0f, cy = 0.0f;
  bool xStretch = false, yStretch = false;
  float xs = 1.0f, xu = 1.0f, ys = 1.0f, yu = 1.0f;
  float radius = 0.0f;
  float radiusSquared = 0.0f;
  float outerSquared = 0.0f;
  float innerBoundary = 0.0f;
  float fadeBoundary = 0.0f;
  float fadeReciprocal = 0.0f;
  float ringReciprocal = 0.0f;  // 1 / (f R²) round, 1 / (outer² - inner) rectangular
  float divisor = 0.0f;         // B
};

// What the frame needs besides the ring: nothing to draw, the layer copied, or the rows.
enum class RingFrame { kRows, kCopy, kTransparent };

class RadialScaleWipeRenderer : public BaseKRVRenderer {
 public:
  RadialScaleWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& target,
                          bool rectangular);
  ~RadialScaleWipeRenderer() override;

  // Draws the whole target; answers whether the host stopped the render.
  bool Render();
  void RenderLine(uint32_t line) override;
  using BaseKRVRenderer::RenderLine;

  const RingGeometry& Geometry() const { return mGeometry; }

 private:
  RingFrame Prepare();

  RingGeometry mGeometry;
};

}  // namespace scalewipe
