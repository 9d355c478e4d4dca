/*
 * Allocates the scratch rows; calling Initialize again frees the earlier array and replaces it.
 */
#include "image/render/RenderBuffers.h"

PixBuffer::~PixBuffer() = default;

void PixBuffer::Initialize(std::size_t n) {
  mPixels = std::make_unique<PixFloat[]>(n);
  for (std::size_t i = 0; i < n; ++i) mPixels[i] = PixFloat{{1.0f, 0.0f, 0.0f, 0.0f}};
  mCount = n;
}

FloatBuffer::~FloatBuffer() = default;

void FloatBuffer::Initialize(std::size_t n) {
  // Plain new leaves the floats unset, where make_unique would zero them first.
  mValues.reset(new float[n]);
  mCount = n;
}
