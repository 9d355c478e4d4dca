#pragma once

#include "platform/pixels/PixelTypes.h"

// The inside of a float tap-list convolution, where every tap of a pixel lies inside the
// image: one divisor for all pixels, float sums of rows converted once, eight floats (two
// pixels) per step with AVX2 and FMA. Processors without them keep the double sums.
namespace TwoDInterior {

// One tap over a converted row: from points at the pixel that output pixel 0 of a span takes
// (four floats a pixel).
struct Tap {
  const float* from;
  float weight;
};

// True when this processor runs the code below.
bool Available();

// The pixels as the sums take them, four floats each: not-a-number as 0, magnitudes limited
// to 1e6; premultiplied (alpha, alpha-weighted colours) or, for opaque sums, as they are.
void ConvertRow(const PixFloat* in, long count, bool premultiplied, float* out);

// count pixels of the taps' sums under a divisor: premultiplied sums give alpha = alpha sum /
// divisor and colours = colour sums / alpha sum (transparent where the alpha sum is not
// positive); opaque sums give colours = sums / divisor with alpha 1. Streamed pixels bypass
// the caches (for images far larger than them).
void SumSpan(const Tap* taps, int tapCount, long count, bool premultiplied, float divisor, PixFloat* out,
             bool stream);

}  // namespace TwoDInterior
