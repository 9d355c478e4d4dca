// The radial rays without a chooser, sixteen pixels to a step in 512-bit vectors: the float
// build's common case. Positions, bilinear sums and alphas are those of the plain rows.
#pragma once

#include "filters/light/lightrays/LightRaysParams.h"
#include "image/ImageView.h"
#include "image/PixWorldAccessor.h"

namespace LightRaysFilterNS {

#if defined(KRV_BUILD_FLOAT)
// Row y of the destination (`width` pixels) at undistort blend t, read from `source`
// (the same image as `accessor`, which reads the samples near and beyond its edges). Only
// where CpuHasAvx512(). With `stream` the row is written past the caches (and fenced).
void RenderRadialRowWide(const LightRaysParams& p, const PixWorldAccessor& accessor, const ImageView& source,
                         float t, long y, long width, Pix* row, bool stream);
#endif

}  // namespace LightRaysFilterNS
