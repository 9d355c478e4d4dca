#pragma once

#include <cstdint>

#include "image/BuildPixel.h"
#include "pixelops/composite/AlphaLookupTable.h"

// Two frames laid together by their alphas scaled through a table each: colours weighted
// by the two alphas, the alphas summed (limited to full). out may be either input line.
void CompositeFrameBlendPixels(const Pix* first, const Pix* second, Pix* out, int count,
                               const AlphaLookupTable& firstTable, const AlphaLookupTable& secondTable);

// Opaque frame blend: colours second + (first - second) * weight, alpha full. The weight is
// a fraction in the float build, on 0..256 (8-bit) or 0..32768 (16-bit) otherwise.
void CompositeFrameBlendOpaquePixels(const Pix* first, const Pix* second, Pix* out, int count, uint32_t weight);

// The shadow-soften modes all apply as alpha process value 0.
enum ShadowSoftenApplyMode : int32_t {};
inline int32_t ConvertShadowSoftenApplyMode(ShadowSoftenApplyMode) { return 0; }
