#include "filters/distort/twirl/KRVTwirlRenderer.h"

KRVTwirlRenderer::KRVTwirlRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
       ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {}

void KRVTwirlRenderer::Render() {}

void KRVTwirlRenderer::RenderLine(uint32_t) {}
