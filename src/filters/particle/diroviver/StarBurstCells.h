// The cell walk of Diro Viver, once per frame: the generator restarts at the seed, every cell
// in row-major order takes six draws, and each cell that draws a sphere leaves its radius,
// centre, depth and colour (the chooser weight applied) with the box it covers. Rows of cells
// are walked side by side, each starting the generator where the serial walk reaches it, so
// the list is the same for any split. The blocks then draw the spheres whose boxes meet them,
// in cell order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filters/particle/diroviver/StarBurstPass.h"

class Host;
struct ImageView;

namespace StarBurstFilterNS {

// A cell's sphere.
struct CellSphere {
  float r = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
  UnitPixel colour;
};

// What a cell's sphere covers: x − r, y − r, x + r, y + r. A cell that draws nothing covers
// no block (its low ends +∞, its high ends −∞).
struct CellBox {
  float left, top, right, bottom;
};

// The cells' positions along one side, as the walk steps them: from G/2 by + G while below the
// extent (accumulated in float, as the walk does).
std::vector<float> CellSteps(float G, float extent);

// A run of whole rows of cells: slot (row − first row) × columns + column, and per row the
// rows of pixels its spheres cover (the least top and the greatest bottom of its boxes).
struct CellChunk {
  CellBox* boxes = nullptr;
  CellSphere* spheres = nullptr;
  CellBox* rows = nullptr;
  size_t count = 0;
  size_t columns = 0;
};

class CellWalk {
 public:
  // rows and columns as CellSteps gives them for the destination's height and width.
  CellWalk(const StarBurstParams& params, const ImageView& source, const ImageView& destination,
           const std::vector<float>& rows, const std::vector<float>& columns);

  // Cell rows [first, end) into chunk slots from row `chunkFirst` on; the generator starts at
  // the state the serial walk reaches at row `first`. Progress is asked at each row whose
  // truncated position is a multiple of 16; false once the host asked to stop.
  bool Walk(size_t first, size_t end, size_t chunkFirst, Host* host, CellChunk& chunk) const;

 private:
  const StarBurstParams& mParams;
  const ImageView& mSource;
  const std::vector<float>& mRows;
  const std::vector<float>& mColumns;
  float mWidth, mHeight;
  float mRadiusScale, mPhi, mXScale, mYScale;
};

}  // namespace StarBurstFilterNS
