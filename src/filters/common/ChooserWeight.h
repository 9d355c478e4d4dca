// The pixel chooser's weight per destination pixel, read straight from the map's cells: a
// float 0..1 in the float build, a level 0..kMapCellFull in the integer builds. The map's
// float table is not used: it runs from 1 down to 0 once the renderer base has prepared it.
// The renderers of every family that reads the weight per pixel share this read.
#pragma once

#include "pixelops/mix/ChannelProcessMap.h"

namespace familychooser {

// One destination row of the map. A map smaller than the destination weighs 1 (the full
// effect) where it has no cell.
class ChooserWeightRow {
 public:
  ChooserWeightRow(const ChannelProcessMap* map, int row) {
    if (map != nullptr && row >= 0 && row < map->Rows()) {
      mCells = map->Row(row);
      mColumns = map->Columns();
    }
  }

  float At(int column) const {
    if (mCells == nullptr || column < 0 || column >= mColumns) return 1.0f;
#if defined(KRV_BUILD_FLOAT)
    return mCells[column];
#else
    return static_cast<float>(mCells[column]) / static_cast<float>(kMapCellFull);
#endif
  }

 private:
  const MapCell* mCells = nullptr;
  int mColumns = 0;
};

}  // namespace familychooser
