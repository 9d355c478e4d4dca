/*
 * Renders the glue image in two passes that share one height map, local to Render().
 * GlueGunMapPass fills the map from the stroke record, an optional blur smooths it, and
 * GlueGunDistortPass then reads it to write the destination. The order is fixed, and a stop
 * request between steps ends the render before the next one begins.
 */
#include "filters/stylize/gluegun/GlueGunRenderer.h"

#include "filters/stylize/gluegun/GlueGunDistortPass.h"
#include "filters/stylize/gluegun/GlueGunMapPass.h"
#include "filters/stylize/gluegun/GlueGunParams.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "pixelops/floatmap/Float32Map.h"

namespace GlueGunFilterNS {

namespace {

constexpr float kChooserSmoothing = 1.5f;

}  // namespace

GlueGunRenderer::GlueGunRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                 const PixWorld& destination, int32_t numStrokes, GlueGunParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(destination), mParams(params), mNumStrokes(numStrokes) {}

bool GlueGunRenderer::StopRequested() const {
  Host* host = GetHost();
  return host != nullptr && host->ProgressReport(0, 0, true);
}

void GlueGunRenderer::Render() {
  Host* host = GetHost();
  // The passes work in destination coordinates (the source fitted to it), so the map has the
  // destination's size, which is the source's in every render.
  const int rows = int(mDest.GetHeight()), columns = int(mDest.GetWidth());
  if (rows <= 0 || columns <= 0) return;
  Float32Map map(host, rows, columns, 0, 0, false, false);
  {
    GenericXYProcess process(host, &mSource, &mDest, true, 0);
    GlueGunMapPass pass(host, &mSource, &mDest, mParams, map, mNumStrokes);
    // A true result means the pass was stopped, so the incomplete map is not used.
    if (process.Process(pass, kModeRowBlocks)) return;
  }
  if (StopRequested()) return;
  // The blur works in place and depends on the chooser map alone, whether or not mClipHeight
  // applied its weights.
  if (mParams.mChooserMap != nullptr) map.BlurMapToMap(kChooserSmoothing, kChooserSmoothing, host, &map, 1.0f, false);
  if (StopRequested()) return;
  // Must exist before the pass, which takes its group count.
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  GlueGunDistortPass pass(host, mSource, mDest, mParams, process.GetGroupCount(), map, GetKeyFrame());
  process.Process(pass, kModeRows);
}

}  // namespace GlueGunFilterNS
