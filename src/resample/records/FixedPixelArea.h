#pragma once

#include <cstdint>
#include <vector>

class PixWorld;

// The fixed-rectangle sampler state a filter line job creates for itself: the source
// rectangle in whole pixels and in 1/256 pixel, the images, and four per-column work arrays
// of one destination line (two of flags, two of 32-bit integers, n + 1 entries each).
class FixedPixelArea {
 public:
  // The destination may be null (a job that samples into its own buffers).
  FixedPixelArea(const PixWorld& source, int left, int top, int right, int bottom, int width, const PixWorld* dest);

  int32_t left, top, right, bottom;
  int32_t fixedLeft, fixedTop, fixedRight, fixedBottom;
  const PixWorld* source;
  const PixWorld* destination;
  int32_t width;
  std::vector<uint8_t> firstFlags;
  std::vector<uint8_t> secondFlags;
  std::vector<int32_t> firstValues;
  std::vector<int32_t> secondValues;
};
