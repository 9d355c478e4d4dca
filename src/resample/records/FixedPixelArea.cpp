/*
 * Fills in a sampler's source rectangle in both units, its image pointers and its zeroed column
 * arrays.
 */
#include "resample/records/FixedPixelArea.h"

#include <algorithm>

namespace {
// Whole-pixel bounds in 1/256 pixel, held within 32 bits.
int32_t Fixed(int pixels) { return std::clamp(pixels, -8388607, 8388607) * 256; }
}  // namespace

// Members initialise in declaration order, so width already holds max(n, 0) when the arrays are
// sized: n = -3 gives width 0 and one entry each.
FixedPixelArea::FixedPixelArea(const PixWorld& sourceImage, int l, int t, int r, int b, int n,
                               const PixWorld* dest)
    : left(l), top(t), right(r), bottom(b),
      fixedLeft(Fixed(l)), fixedTop(Fixed(t)), fixedRight(Fixed(r)), fixedBottom(Fixed(b)),
      source(&sourceImage), destination(dest), width(std::max(n, 0)),
      firstFlags(static_cast<size_t>(width) + 1), secondFlags(static_cast<size_t>(width) + 1),
      firstValues(static_cast<size_t>(width) + 1), secondValues(static_cast<size_t>(width) + 1) {}
