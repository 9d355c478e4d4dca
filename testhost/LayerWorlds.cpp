/*
 * Allocates a world the size of the requested rectangle and fills it from the layer, by one mFill
 * call or by mPixel for each pixel.
 */
#include "testhost/LayerWorlds.h"

#include "testhost/WorldAllocator.h"
#include "testhost/WorldPixels.h"

namespace testhost {

PF_Err MakeLayerWorld(WorldAllocator& worlds, PF_PixelFormat format, const LayerSource& layer,
                      int32_t time, const PF_LRect& rect, PF_LayerDef* world)
{
    WorldSpec request;
    // Left 10 and right 110 give width 100; a reversed rect gives 0, not a negative size.
    request.mWidth = rect.right > rect.left ? rect.right - rect.left : 0;
    request.mHeight = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    request.mFormat = format;
    request.mWriteable = false;
    const PF_Err err = worlds.Allocate(request, world);
    if (err != PF_Err_NONE) {
        return err;
    }
    if (layer.mFill) {
        layer.mFill(time, rect, *world);
    } else if (layer.mPixel) {
        for (int32_t y = 0; y < request.mHeight; ++y) {
            for (int32_t x = 0; x < request.mWidth; ++x) {
                // World pixel (0, 0) shows layer pixel (rect.left, rect.top).
                WritePixel(*world, x, y, layer.mPixel(time, x + rect.left, y + rect.top));
            }
        }
    }
    // The world only points at the layer, which must outlive any use of reserved0.
    world->reserved0 = const_cast<LayerSource*>(&layer);
    world->pix_aspect_ratio = layer.mPixelAspect;
    world->extent_hint = {0, 0, request.mWidth, request.mHeight};
    return PF_Err_NONE;
}

} // namespace testhost
