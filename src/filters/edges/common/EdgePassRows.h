// The rows and columns a pass of an edge filter covers in one block of rows: the block
// clipped to the destination and, where a map is read, to the map.
#pragma once

#include <algorithm>
#include <cstdint>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "platform/math/Geometry.h"
#include "pixelops/floatmap/Float32Map.h"

namespace EdgeMap {

// The image holds pixels of this build.
inline bool HoldsBuildPixels(const PixWorld* image) {
  return image != nullptr && ViewOf(image->GetImage()).Holds(kBuildBitsPerPixel);
}

struct PassRows {
  int32_t top = 0, bottom = 0, width = 0;
};

// Nothing (no rows) where the destination holds no pixels of this build.
inline PassRows PassRowsOf(const ShortRect& block, const PixWorld* dest, const Float32Map* map) {
  PassRows s;
  if (!HoldsBuildPixels(dest)) return s;
  long height = dest->GetHeight(), width = dest->GetWidth();
  if (map != nullptr) {
    height = std::min<long>(height, map->Rows());
    width = std::min<long>(width, map->Columns());
  }
  s.top = std::max<int32_t>(block.top, 0);
  s.bottom = int32_t(std::min<long>(block.bottom, height));
  s.width = int32_t(std::max<long>(width, 0));
  return s;
}

}  // namespace EdgeMap
