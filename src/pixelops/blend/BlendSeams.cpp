#include "pixelops/blend/BlendSeams.h"

#include <atomic>

namespace {
std::atomic<BoostBlendRenderer> gBoostBlendRenderer{nullptr};
}

void SetBoostBlendRenderer(BoostBlendRenderer renderer) { gBoostBlendRenderer.store(renderer); }
BoostBlendRenderer GetBoostBlendRenderer() { return gBoostBlendRenderer.load(); }
