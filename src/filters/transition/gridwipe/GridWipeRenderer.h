// Grid Wipe's line renderer: the layer cut into a grid of square tiles, turned by "Rotation"
// about "Center", and a front (a band, a circle or a square) travelling outward with the
// transition. Ahead of the front the layer stays, behind it the layer is gone, and inside it
// every tile shrinks to a centred square with a 1.5-unit soft edge ("Reverse Transition":
// the other way round, the squares become growing holes). Only alpha changes.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/transition/common/WipeRows.h"
#include "image/render/BaseKRVDistortionRenderer.h"

class ChannelProcessMap;

namespace GridWipeFilterNS {

// The geometry of one frame, in parameter units (full-resolution square pixels).
struct GridGeometry {
  bool copyOnly = false;  // Percent Done exactly 0
  bool cleared = false;   // Percent Done exactly 1
  float cx = 0.0f, cy = 0.0f;
  float extent = 1.0f;         // A
  float outer = 0.0f;          // R2 (squared in Radial)
  float inner = 0.0f;          // R1 (R1·|R1| in Radial)
  float tile = 1.0f;           // T
  float halfTile = 0.5f;       // T / 2
  float inverseDepth = 1.0f;   // k = 1 / (R2 − R1)
  double cosine = 1.0, sine = 0.0;
  int32_t type = 1;
  bool reverse = false;
};

// The key-frame values the geometry is made of, limited to their valid ranges (a value that
// is not a number reads as its default).
struct GridSettings {
  float tiles = 10.0f;
  float percentDone = 0.0f;  // a fraction
  float centerX = 0.5f, centerY = 0.5f;
  float border = 75.0f;      // percent of the frame width
  float rotation = 45.0f;    // degrees
  int32_t type = 1;
  bool reverse = false;
};
GridSettings LimitGridSettings(GridSettings settings);

// The frame's geometry for a destination of width × height pixels with the factors 1/kx and
// 1/ky from pixels to parameter units.
GridGeometry MakeGridGeometry(const GridSettings& settings, int32_t width, int32_t height, float inverseScaleX,
                              float inverseScaleY);

// The share of a pixel's alpha that stays, at (u, v) in the turned grid: 1 ahead of the front,
// 0 behind it and between the squares, the square's coverage inside the front.
float GridCoverage(const GridGeometry& g, float u, float v);

class GridWipeRenderer : public BaseKRVDistortionRenderer {
 public:
  GridWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source, const PixWorld* destination,
                   ChannelProcessMap* map);

  void Render();
  void RenderLine(uint32_t line) override;
  using BaseKRVRenderer::RenderLine;

  const GridGeometry& Geometry() const { return mGeometry; }

 private:
  GridGeometry mGeometry;
  wiperows::TurnedColumns mColumns;
};

}  // namespace GridWipeFilterNS
