// The polar fold sixteen columns at a time with AVX-512: the eight-wide fold's arithmetic on
// twice the lanes, so every position is still the scalar one bit for bit.
#pragma once

#include "filters/stylize/zodazoz/ZodazozPolarEights.h"

namespace ZodazozFilterNS {

// Whether the processor runs PolarSixteens.
bool PolarSixteensAvailable();

// PolarEights for whole sixteens of the columns: how many it did, stopping before a sixteen
// with a lane the scalar road treats apart.
int PolarSixteens(const PolarFoldSetup& setup, const ZodazozGeometry::Row& row, int first, int count, float aspect,
                  float* sx, float* sy, bool* primary);

}  // namespace ZodazozFilterNS
