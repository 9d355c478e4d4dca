/*
 * Runs the glue setup and then the glue renderer over one stack-held parameter record. The setup
 * fills it from the provider's positions, then the chooser fields are set on top for the renderer.
 */
#include "filters/stylize/gluegun/GlueGunStrokePaint.h"

#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParams.h"
#include "filters/stylize/gluegun/GlueGunRenderer.h"
#include "filters/stylize/gluegun/GlueGunSetup.h"
#include "shell/FilterShell.h"

namespace GlueGunFilterNS {

int PaintMaskStrokes(FilterShell& shell, BaseKeyFrame& keyFrame, AEMaskPositionProvider& provider, int32_t strokes,
                     const PixWorld& source, const PixWorld& dest, ChannelProcessMap* chooserMap, bool clipHeight) {
  // The record owns what the setup allocates in it.
  GlueGunParams glue;
  GlueGunSetup setup;
  setup.mNumStrokes = strokes;
  // A nonzero code returns before a renderer exists, so nothing is painted.
  if (const int failed = setup.GlueGunParamSetup(&shell, dest, glue, &provider)) return failed;
  glue.mChooserMap = chooserMap;
  // Clipping needs a map: a null one turns it off.
  glue.mClipHeight = chooserMap != nullptr && clipHeight;
  glue.mCompatibilityShading = false;
  GlueGunRenderer renderer(shell.GetHost(), keyFrame, source, dest, strokes, glue);
  renderer.Render();
  return 0;
}

}  // namespace GlueGunFilterNS
