/*
 * Builds a layer whose pixel function ignores time and position and returns one captured colour.
 */
#include "testhost/LayerSource.h"

namespace testhost {

LayerSource SolidLayer(int32_t width, int32_t height, PF_PixelFloat colour)
{
    LayerSource layer;
    layer.mWidth = width;
    layer.mHeight = height;
    layer.mPixel = [colour](int32_t, int32_t, int32_t) { return colour; };
    return layer;
}

} // namespace testhost
