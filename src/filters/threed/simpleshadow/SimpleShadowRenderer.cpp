/*
 * Produces the shadow in ordered steps: move the source, soften the result, then composite row by
 * row. Render runs the first two itself and leaves the last to the render process, which calls
 * back into RenderLine with the pass number.
 */
#include "filters/threed/simpleshadow/SimpleShadowRenderer.h"

#include "filters/threed/common/ShadowParams.h"
#include "filters/threed/common/ShadowPixels.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"

SimpleShadowRenderer::SimpleShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& dest, ChannelProcessMap* map, int sourceWidth,
                                           int sourceHeight)
    : ShadowRenderer(host, keyFrame, source, dest, map, sourceWidth, sourceHeight) {
  const Pix32 c = keyFrame.GetParamValue(shadow::kColorID).Colour();
  // Converted once here, so the rows can use the colour without conversion.
  mShadowColor.alpha = shadow::ColourUnits(c.alpha);
  mShadowColor.red = shadow::ColourUnits(c.red);
  mShadowColor.green = shadow::ColourUnits(c.green);
  mShadowColor.blue = shadow::ColourUnits(c.blue);
}

SimpleShadowRenderer::~SimpleShadowRenderer() = default;

void SimpleShadowRenderer::Render() {
  KRVRenderProcess process(mHost, this);
  if (StopRequested()) return;
  TranslateSource();
  if (StopRequested()) return;
  // A true result from Soften ends the render just as a stop request does, before any row is
  // composited.
  if (Soften() || StopRequested()) return;
  process.Process(2, false, kStyleLines);
}

void SimpleShadowRenderer::RenderLine(uint32_t line, uint32_t pass) {
  // Matches the pass number given to Process in Render; change both together.
  if (pass != 2) return;
  WriteShadowAlpha(line);
  CompositeBehind(line, &mShadowColor);
}
