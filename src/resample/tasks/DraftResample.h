#pragma once

#include <vector>

#include "image/BuildPixel.h"

class PixWorld;

// The row table of a source for nearest-pixel (draft) sampling: its height, its width and the
// address of every row. A source of another depth has no rows.
struct DraftResample {
  explicit DraftResample(const PixWorld& source);

  int height = 0;
  int width = 0;
  std::vector<const Pix*> rows;
};
