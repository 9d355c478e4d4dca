// The float tables read for a row of pixels at once, eight at a time where the processor has
// AVX2: each lane follows the pixel-by-pixel read's operations in the same order, so a row gives
// the bits of reading its pixels one by one.
#pragma once

#include "image/BuildPixel.h"

#if defined(KRV_BUILD_FLOAT)

namespace colorlut {

// Writes all of out (alpha included) for one pixel the tables are not read for.
using OutsidePixel = void (*)(const void* context, const Pix& in, Pix& out);

// Each pixel's red, green and blue through its own table as ReadColours reads them. Given
// `outside`, only pixels whose three colour channels all lie within 0..1 are read so and each
// other pixel is handed to outside(context, ...). in and out may be the same row.
void ReadColoursRow(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                    OutsidePixel outside = nullptr, const void* context = nullptr);

// The colour each pixel's luminance 0.3 R + 0.59 G + 0.11 B picks on three tables, read at
// PositionOf as Read does (Tint's and Toner's pass); with `mix` the colour mixed toward the
// source as ramp + (source - ramp) * keep. Alpha is the source's; in and out may be the same.
void ReadRampRow(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                 bool mix, float keep);

// The same for one pixel: the reference the row's vector loop follows, and its tail.
void ReadRamp(const float* red, const float* green, const float* blue, const Pix& in, Pix& out, bool mix, float keep);

}  // namespace colorlut

#endif
