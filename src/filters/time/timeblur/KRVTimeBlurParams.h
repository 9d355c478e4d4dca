// What one pass of the time blur works from: whether the frame sets, adds into or normalises
// the accumulation buffer, the frame's weight, the number of frames blended and the buffer
// itself, one cell of four floats (alpha, red, green, blue) per output pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/render/BaseGenericXYParams.h"

class FilterShell;
class Host;
class PixWorld;

namespace timeblur {

enum Mode : int32_t { kModeSet = 0, kModeAdd = 1, kModeNormalise = 2 };

}  // namespace timeblur

class KRVTimeBlurParams : public BaseGenericXYParams {
 public:
  KRVTimeBlurParams(FilterShell& filter, const PixWorld& dest);
  // Without a filter: the same scales from the host.
  KRVTimeBlurParams(Host* host, const PixWorld& dest);
  ~KRVTimeBlurParams() override;

  // A buffer of dest's width x height cells, each (1, 0, 0, 0), owned by the snapshot from
  // now on: the pass addresses its rows by the output's width over the output's rows, so a
  // buffer sized by a smaller source would be written past its end. Out of memory throws 4.
  void AllocateBuffer(const PixWorld& dest);
  float* Buffer() const { return mBuffer.get(); }
  // Cells the buffer holds, and its row length in cells (the output's width).
  size_t BufferCells() const { return mCells; }
  int32_t BufferWidth() const { return mBufferWidth; }

  int32_t mMode = timeblur::kModeSet;
  float mWeight = 0.0f;
  int32_t mCount = 0;

 private:
  std::unique_ptr<float[]> mBuffer;
  size_t mCells = 0;
  int32_t mBufferWidth = 0;
};
