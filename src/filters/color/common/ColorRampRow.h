// The colour a luminance picks on three tables, for a row of float pixels at once: Tint's and
// Toner's pass. Each pixel's luminance 0.3 R + 0.59 G + 0.11 B is read on the tables at
// PositionOf with Read's arithmetic, lane by lane in the same order of operations, so the row
// gives the bits of the pixel-by-pixel reads.
#pragma once

#include "image/BuildPixel.h"

#if defined(KRV_BUILD_FLOAT)

namespace colorlut {

// Writes each pixel's ramp colour, or with `mix` the ramp mixed toward the source as
// ramp + (source - ramp) * keep; alpha is the source's. in and out may be the same row.
void ReadRampRow(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                 bool mix, float keep);

// The same for one pixel: the reference the row's vector loops follow, and its tail.
void ReadRamp(const float* red, const float* green, const float* blue, const Pix& in, Pix& out, bool mix, float keep);

}  // namespace colorlut

#endif
