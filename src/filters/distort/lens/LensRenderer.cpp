#include "filters/distort/lens/LensRenderer.h"

LensRenderer::LensRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
       ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {}

void LensRenderer::Render() {}

void LensRenderer::RenderLine(uint32_t) {}
