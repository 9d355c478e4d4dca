#include "filters/distort/bulge/KRVBulgeRenderer.h"

KRVBulgeRenderer::KRVBulgeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
       ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {}

void KRVBulgeRenderer::Render() {}

void KRVBulgeRenderer::RenderLine(uint32_t) {}
void KRVBulgeRenderer::calcT() {}
