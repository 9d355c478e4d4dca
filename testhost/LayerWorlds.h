// Worlds made from a bound layer: the host renders the layer at a time into a fresh world of
// the module's format, read-only, with reserved0 marking that a layer is chosen.
#pragma once

#include "aesdk/pf_world.h"
#include "testhost/LayerSource.h"

namespace testhost {

class WorldAllocator;

// Renders rect (layer coordinates) of layer at time into world. The world is reset first.
PF_Err MakeLayerWorld(WorldAllocator& worlds, PF_PixelFormat format, const LayerSource& layer,
                      int32_t time, const PF_LRect& rect, PF_LayerDef* world);

} // namespace testhost
