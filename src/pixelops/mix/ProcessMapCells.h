#pragma once

#include <cstdint>
#include <vector>

#include "image/BuildPixel.h"
#include "image/render/SimpleMPRenderer.h"

// One cell of a weight map: a float 0..1 in the float build, a level 0..1024 in the
// integer builds.
#if defined(KRV_BUILD_FLOAT)
using MapCell = float;
inline constexpr MapCell kMapCellFull = 1.0f;
#else
using MapCell = int32_t;
inline constexpr MapCell kMapCellFull = 1024;
#endif

// Each value limited to within threshold of its reference: below r - t it becomes r - t,
// above r + t it becomes r + t.
void MixValuesWithThreshold(int32_t* values, const int32_t* reference, int32_t threshold, int count);

// The part of the general process map that the channel map works on: rows x columns of
// cells, a per-row active flag and a per-row span [first, end) of meaningful columns. The
// full process map (blurs, subsampling) builds on this same layout; until it exists this
// class is its storage, with the members named as that class names them.
class ProcessMapCells : public SimpleMPRenderer {
 public:
  // With allRows every row is active and spans the full width; otherwise rows start
  // inactive and empty. Cells start at 0. Negative sizes count as 0.
  ProcessMapCells(int height, int width, bool allRows);

  int Rows() const { return mRows; }
  int Columns() const { return mColumns; }
  MapCell* Row(int y) { return mCells.data() + size_t(y) * size_t(mColumns); }
  const MapCell* Row(int y) const { return mCells.data() + size_t(y) * size_t(mColumns); }
  bool RowActive(int y) const { return mActive[size_t(y)] != 0; }
  int RowFirst(int y) const { return mSpanFirst[size_t(y)]; }
  int RowEnd(int y) const { return mSpanEnd[size_t(y)]; }

  // Writes v at (y, x) and marks the row active, widening its span to include x.
  void Set(int y, int x, MapCell v);
  // Every cell set to v; every row active and full width.
  void Fill(MapCell v);
  // Integer builds: every cell limited to within threshold of the reference's cell (on the
  // rows and columns both maps have). The float build leaves the map as it is.
  void MixWithThreshold(const ProcessMapCells& reference, int32_t threshold);

 protected:
  int mRows;
  int mColumns;
  std::vector<MapCell> mCells;
  std::vector<uint8_t> mActive;
  std::vector<int32_t> mSpanFirst;
  std::vector<int32_t> mSpanEnd;
};
