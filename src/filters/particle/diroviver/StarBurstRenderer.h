// The Diro Viver renderer: a grid of shaded spheres, one per cell in the source pixel's
// colour, on a cyclic path in depth about "Source Position", drawn through a depth buffer in
// row blocks on the job queue.
#pragma once

#include <cstddef>
#include <vector>

#include "filters/particle/diroviver/StarBurstParams.h"
#include "image/render/BaseRenderer.h"

class Host;
class PixWorld;

namespace StarBurstFilterNS {

// "Grid Spacing" as the renderer uses it: a positive value below the valid 0.25 counts as
// 0.25; 0, negative values and NaN stay as they are (no cells are drawn).
float GridSpacingOf(float value);

struct CellBox;
struct CellSphere;

// The walked cells held at once: the default frame's 129,600 in one chunk; the finest grids
// of large frames walk and draw in several.
inline constexpr size_t kChunkCells = size_t(1) << 18;

class StarBurstRenderer : public BaseRenderer {
 public:
  // Fills `params` from the key frame and makes the depth buffer; throws the memory error when
  // it cannot be had.
  StarBurstRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                    StarBurstParams& params);
  ~StarBurstRenderer() override;

  // Draws the spheres; nothing for a cell size that is not a positive number.
  void Render();

 private:
  const PixWorld& mSource;
  const PixWorld& mDestination;
  StarBurstParams& mParams;
  // The cells' positions down and across the frame, and how many rows of cells a chunk holds.
  std::vector<float> mRows, mColumns;
  size_t mChunkRows = 1;
  CellBox* mBoxes = nullptr;  // in the params' storage
  CellSphere* mSpheres = nullptr;
  CellBox* mRowBoxes = nullptr;
};

}  // namespace StarBurstFilterNS
