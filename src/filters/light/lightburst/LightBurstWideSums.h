// The faded colour sums of the float build's draft "Fade" rays on nearest reads, for
// processors with 512-bit vectors: the layer is first weighted once per pixel, so that each
// sample of a ray costs one load and one multiply-add.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/ImageView.h"

namespace LightBurstFilterNS {

#if defined(KRV_BUILD_FLOAT)
// True where the running processor has the instructions, and a weighted copy of `view` (16
// bytes a pixel, and a zero pixel after) stays below 2^31 bytes, as the sums' 32-bit offsets need.
bool WideBurstSumsFit(const ImageView& view);

// Storage for a weighted copy. The last one is kept for the next frame that fits in it:
// fresh pages would be faulted in again every frame. Data() is null when none can be had.
class WeightedCopy {
 public:
  explicit WeightedCopy(size_t floats);
  WeightedCopy(const WeightedCopy&) = delete;
  WeightedCopy& operator=(const WeightedCopy&) = delete;
  ~WeightedCopy();

  float* Data() const { return mData.get(); }

  struct Free {
    void operator()(float* p) const;
  };

 private:
  std::unique_ptr<float[], Free> mData;
  size_t mFloats = 0;
};

// Rows [top, bottom) of the weighted copy: (w, w x red, w x green, w x blue) per pixel, w the
// alpha or its halo, and 0 throughout where w is negative (such samples add nothing). `out`
// holds view.width pixels a row, rows top first.
void WeighForFadedSums(bool halo, const ImageView& view, long top, long bottom, float* out);

// Sums fade x (weighted pixel) over `count` samples taken at ((v, h) + i (dv, dh)) >> 8 (the
// rounding half already added) of the weighted copy `weighted` (`width` pixels a row), every
// one inside the image, the first with fade `fade` and each next one less (exact: `fade`
// below 2^24). The four floats at `zero` past the copy's start are zeros.
void SumFadedWeighted(const float* weighted, long width, int32_t zero, int64_t v, int64_t h, int32_t dv, int32_t dh,
                      float fade, int64_t count, float sums[4]);
#endif

}  // namespace LightBurstFilterNS
