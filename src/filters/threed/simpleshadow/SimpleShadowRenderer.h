// "KRV Simple Shadow"'s line renderer: the drop shadow in one colour, softened, laid under
// the source.
#pragma once

#include <cstdint>

#include "filters/threed/common/ShadowRenderer.h"
#include "image/BuildPixel.h"

class SimpleShadowRenderer : public shadow::ShadowRenderer {
 public:
  SimpleShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                       ChannelProcessMap* map, int sourceWidth, int sourceHeight);
  ~SimpleShadowRenderer() override;

  // Translate, soften, composite, with a stop check between the steps. The softened shadow
  // is not coloured in a pass of its own: the composite takes the colour for its channels.
  void Render();
  // Pass 2 composites a row; other passes do nothing.
  void RenderLine(uint32_t line, uint32_t pass) override;
  using BaseKRVRenderer::RenderLine;

  // The colour's channels in the build's units; its alpha is not used.
  Pix mShadowColor = Pix::Black;
};
