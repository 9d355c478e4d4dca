// Reading and writing single pixels of a world in any of the three formats, as floats with
// white 1.0 (8-bit white 255, 16-bit white 32768). For tests and image conversion, not for
// render loops.
#pragma once

#include "aesdk/pf_world.h"

namespace testhost {

// False when the world has no pixels, an unknown format or the position is outside.
bool ReadPixel(const PF_LayerDef& world, int32_t x, int32_t y, PF_PixelFloat* pixel);
bool WritePixel(PF_LayerDef& world, int32_t x, int32_t y, const PF_PixelFloat& pixel);
// Writes count pixels from x on row y, clipped to the world; integer formats round and clamp.
void WriteRow(PF_LayerDef& world, int32_t x, int32_t y, const PF_PixelFloat* pixels, int32_t count);

} // namespace testhost
