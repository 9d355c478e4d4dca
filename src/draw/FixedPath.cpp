/*
 * Measures a packed path by walking its contours and allocates zeroed ones.
 */
#include "draw/FixedPath.h"

std::size_t FixedPath::ByteSize() const {
  std::size_t bytes = 4;
  const FixedContour* contour = FirstContour();
  for (int32_t i = 0; i < contourCount; ++i, contour = contour->Next()) bytes += contour->ByteSize();
  return bytes;
}

FixedPathPtr AllocateFixedPath(std::size_t bytes) {
  // Rounds up to whole words: 5 bytes take 2.
  return FixedPathPtr(reinterpret_cast<FixedPath*>(new int32_t[(bytes + 3) / 4]()));
}
