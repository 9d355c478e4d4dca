/*
 * Renders a drop shadow in one flat colour. Render moves the source into the shadow image,
 * recolours it in pass 1, softens it, and composites in pass 2, with RenderLine choosing the row
 * work by pass number. The steps build on each other's result in mShadowWorld, so their order is
 * fixed, and a stop request or a nonzero result ends the sequence early.
 */
#include "filters/space/simpleshadow/SimpleShadowRenderer.h"

#include "filters/space/common/ShadowParams.h"
#include "filters/space/common/ShadowPixels.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"

SimpleShadowRenderer::SimpleShadowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& dest, ChannelProcessMap* map, int sourceWidth,
                                           int sourceHeight)
    : ShadowRenderer(host, keyFrame, source, dest, map, sourceWidth, sourceHeight) {
  // The colour is read and converted once here, so the row loop just copies three channels.
  const Pix32 c = keyFrame.GetParamValue(shadow::kColorID).Colour();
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
  // Recolouring comes before Soften so that softening works on the shadow's colour rather than the
  // source's.
  if (process.Process(1, false, kStyleLines) || StopRequested()) return;
  if (Soften() || StopRequested()) return;
  process.Process(2, false, kStyleLines);
}

void SimpleShadowRenderer::RenderLine(uint32_t line, uint32_t pass) {
  if (pass == 1) ColourShadowRow(line);
  else if (pass == 2) CompositeBehind(line);
}

void SimpleShadowRenderer::ColourShadowRow(uint32_t line) {
  // The process may ask for more lines than the shadow image has; those are skipped.
  if (int(line) >= mShadowWorld.GetHeight()) return;
  const PixLine row = mShadowWorld.Line(int(line));
  // Alpha is left as translated, since it carries the source's shape.
  for (int i = 0; i < row.width; ++i) {
    row.pixels[i].red = mShadowColor.red;
    row.pixels[i].green = mShadowColor.green;
    row.pixels[i].blue = mShadowColor.blue;
  }
}
