// Scratch rows of pixels and of floats.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/pixels/PixelTypes.h"

class PixBuffer {
 public:
  virtual ~PixBuffer();
  // n opaque black pixels.
  void Initialize(std::size_t n);

  std::size_t mCount = 0;
  std::unique_ptr<PixFloat[]> mPixels;
};

class FloatBuffer {
 public:
  virtual ~FloatBuffer();
  // n floats, not cleared.
  void Initialize(std::size_t n);

  std::size_t mCount = 0;
  std::unique_ptr<float[]> mValues;
};
