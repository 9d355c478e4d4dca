#pragma once

#include "chooser/PixelChooser.h"

// The float build's matte rows of the luma and channel modes, eight pixels at a time: the
// scalar loop's values, bit for bit (the same operations in the same order, selections for
// its branches). Returns the pixels it weighed, from the start (a multiple of eight; 0 in the
// integer builds, for other modes, or without AVX2); the caller weighs the rest.
int WeighMatteRowWide(PixelChoice mode, int32_t edgeMode, const Pix* src, MapCell* out, int n,
                      const MatteRange& range);

// The same weights of a row's first n pixels of matte, each run of eight at once mixing
// result toward source through them as MixLine::Normalize does with amount (bit for bit),
// while they are stored in out. Returns the pixels done, as WeighMatteRowWide.
int WeighAndMixRowWide(PixelChoice mode, int32_t edgeMode, const Pix* matte, const Pix* source, Pix* result,
                       MapCell* out, int n, const MatteRange& range, MixAmount amount);
