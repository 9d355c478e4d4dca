// The two measures the block matcher compares windows with, shared by the host thread and the
// strip jobs so that both give the same numbers: the bilinear squared error of one target row
// and the block-sum difference of one row of blocks. Each answers a double for one row, and
// rows are always added in row order, so no result depends on how rows are cut into strips.
#pragma once

#include "platform/math/Geometry.h"

class TrackerRegion;

// Squared differences, in double precision, between target work-map row `row` (columns 1 to
// target width − 3) and the search work map sampled bilinearly at (offset + (row, column)).
// A row or sample outside the search map counts nothing.
double BilinearRowError(const TrackerRegion& search, const TrackerRegion& target, Vector2 offset, int row);

// The mean squared error of a total over the target's rows 1 to height − 3: divided by
// (width − 2) × (height − 2), in single precision.
float NormalisedSquaredError(double total, int targetWidth, int targetHeight);

// Block layout of one refinement level: blocks of `blockHeight` × `blockWidth` pixels,
// `blocksDown` × `blocksAcross` of them from the target's top-left corner.
struct BlockGrid {
  int blockHeight = 0;
  int blockWidth = 0;
  int blocksDown = 0;
  int blocksAcross = 0;
};

// Σ over block row `blockRow` of |search block sum − target block sum| for the candidate at
// `candidate` from the integer base. `truncated` takes the strip jobs' integer corner values.
double BlockRowDifference(const TrackerRegion& search, const BlockGrid& grid, const float* targetSums,
                          ShortPoint base, Vector2 candidate, int blockRow, bool truncated);
