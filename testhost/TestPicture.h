// The built-in test picture, at any size: colour bars, gradients, a soft alpha edge, a
// transparent area (with colour under it) and fine text. Straight colour, white 1.0. What a
// host renders a filter onto when it is given no image.
#pragma once

#include <cstdint>

#include "aesdk/pf_world.h"
#include "testhost/LayerSource.h"

namespace testhost {

PF_PixelFloat TestPicturePixel(int32_t width, int32_t height, int32_t x, int32_t y);
// Pixels x...x+count-1 of row y.
void TestPictureRow(int32_t width, int32_t height, int32_t y, int32_t x, int32_t count,
                    PF_PixelFloat* pixels);
// A still layer of the picture, filled row by row.
LayerSource TestPictureLayer(int32_t width, int32_t height);

// The second built-in picture, for a second layer: the test picture turned by 180 degrees,
// each colour channel c replaced by 1 - c, alpha 1 everywhere.
PF_PixelFloat RevealPicturePixel(int32_t width, int32_t height, int32_t x, int32_t y);
void RevealPictureRow(int32_t width, int32_t height, int32_t y, int32_t x, int32_t count,
                      PF_PixelFloat* pixels);

} // namespace testhost
