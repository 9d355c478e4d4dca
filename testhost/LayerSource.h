// A layer the host can hand to the module: its size and its pixels at any time. The host
// renders it into a fresh world of the module's format at every checkout.
#pragma once

#include <cstdint>
#include <functional>

#include "aesdk/pf_types.h"
#include "aesdk/pf_world.h"

namespace testhost {

struct LayerSource {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    PF_RationalScale mPixelAspect{1, 1};
    // The part of the layer that has pixels in smart checkouts (a layer moved partly out of
    // the composition); empty: the whole layer.
    PF_LRect mExtent{0, 0, 0, 0};
    // What the layer's stream value names it by, and an error the lookup answers instead
    // (host failures).
    int32_t mLayerId = 1;
    PF_Err mStreamError = PF_Err_NONE;
    // Straight colour, white 1.0; time in the effect's time units.
    std::function<PF_PixelFloat(int32_t time, int32_t x, int32_t y)> mPixel;
    // Writes rect (layer coordinates, inside the layer) at time into world, whole rows in the
    // world's pixel format. When set it is used instead of mPixel, whose call per pixel is
    // too slow for a host rendering frames.
    std::function<void(int32_t time, const PF_LRect& rect, PF_LayerDef& world)> mFill;
    // The layer's sound, when it has any: channel 0 (left) or 1 (right) at a time in seconds
    // of the layer; with one channel only channel 0 is asked for.
    std::function<float(double seconds, int channel)> mAudio;
    int32_t mAudioChannels = 1;
};

// A layer of one colour.
LayerSource SolidLayer(int32_t width, int32_t height, PF_PixelFloat colour);

} // namespace testhost
