#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

// Reads single alpha values of a source, for the shortcuts that skip empty areas of mostly
// transparent sources. It stands where the pixel-area utility of the pixel operations will
// serve (a second row view of the same source); it needs only the row table.
class AlphaProbe {
 public:
  AlphaProbe(const Pix* const* rows, int32_t width, int32_t height)
      : mRows(rows), mWidth(width), mHeight(height) {}

  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  bool Contains(int32_t row, int32_t column) const {
    return row >= 0 && row < mHeight && column >= 0 && column < mWidth;
  }
  // True when the alpha at (row, column) is not 0 (a NaN alpha counts as not 0). The position
  // must be inside.
  bool IsNotTransparent(int32_t row, int32_t column) const { return !(mRows[row][column].alpha == 0); }

 private:
  const Pix* const* mRows;
  int32_t mWidth;
  int32_t mHeight;
};
