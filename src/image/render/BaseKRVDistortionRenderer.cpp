/*
 * Decides at construction whether there is an effect to render and has the amount map's table
 * prepared.
 */
#include "image/render/BaseKRVDistortionRenderer.h"

#include "image/render/RenderServices.h"

// mActive can read mMix because the base constructor, which sets it, runs first.
BaseKRVDistortionRenderer::BaseKRVDistortionRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source,
                                                     const PixWorld* destination, ChannelProcessMap* map)
    : BaseKRVRenderer(host, keyFrame, source, destination, false), mMap(map), mActive(map != nullptr || !(mMix == 0.0f)) {
  auto& services = GetRenderResamplingServices();
  if (map != nullptr && services.makeMapToFloatTable != nullptr) services.makeMapToFloatTable(map, 1.0f, 0.0f);
}
