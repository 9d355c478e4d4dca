#pragma once

#include "chooser/PcParms.h"
#include "pixelops/processmap/ProcessMap.h"

// What a mask-path chooser (mode 23) asks of the renderer of its path: the coverage of one
// frame line as width weights (0..full map value). The path renderer of the chooser setup
// implements it; the chooser calls it on the thread that builds its map, one line at a time.
class SplineMaskLines {
 public:
  virtual ~SplineMaskLines() = default;
  virtual void RenderSplineMaskLine(int frameLine, int width, MapCell* weights, const PcParms& parms) = 0;
};
