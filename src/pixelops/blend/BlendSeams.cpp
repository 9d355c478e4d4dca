/*
 * Holds the one process-wide renderer for boost blends, preset to RenderBoostThroughRGBMix and
 * swapped or read atomically.
 */
#include "pixelops/blend/BlendSeams.h"

#include <atomic>

#include "pixelops/rgbmix/BoostThroughRGBMix.h"

namespace {
std::atomic<BoostBlendRenderer> gBoostBlendRenderer{&RenderBoostThroughRGBMix};
}

void SetBoostBlendRenderer(BoostBlendRenderer renderer) { gBoostBlendRenderer.store(renderer); }
BoostBlendRenderer GetBoostBlendRenderer() { return gBoostBlendRenderer.load(); }
