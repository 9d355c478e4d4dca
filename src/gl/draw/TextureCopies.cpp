/*
 * Draws textures with the shared plane primitive, either into a client image through a TiledBuffer
 * loop or straight into the current target. The second path makes no hop to the worker, so its
 * caller must already have the right context current.
 */
#include "gl/draw/TextureCopies.h"

#include <GL/gl.h>

#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/Shared.h"
#include "gl/state/BlendState.h"
#include "gl/state/RasterState.h"
#include "gl/state/Scopes.h"
#include "gl/texture/ImageTextures.h"

namespace OGL_KRV6_AE {

namespace {
// The marshalled form: the texture travels as a pointer, so no copy of it is made.
void CopyTextureStep(const Texture* texture, XIImage* image) {
  if (ThreadCall(CopyTextureStep, texture, image)) return;
  TiledBuffer tiles(image);
  while (tiles.Next()) {
    PushBlendFunc blend(BlendFunc::Replace);
    DepthFunc depth(GL_ALWAYS);
    depth.Retrieve();
    // Set after Next, which resets the state to defaults for each tile; the retrieved function
    // goes back before the next read.
    DepthFunc::Always.Apply();
    {
      Push<Texture> binding;
      texture->Apply();
      sPlane.Draw(0, 0, float(image->GetWidth()), float(image->GetHeight()), 0);
    }
    depth.Apply();
  }
}
}  // namespace

void CopyTexture(const Texture& texture, XIImage* image) {
  if (!IsValid(image)) return;
  CopyTextureStep(&texture, image);
}

void WriteTexture(SubImageTexture& texture, const Region& region) {
  Push<Texture> binding;
  texture.SetRegion(region);
  texture.Apply();
  texture.ApplyLinear();
  // Region 10,20 30x40 is drawn from (10, 20) to (40, 60).
  sPlane.Draw(float(region.x), float(region.y), float(region.x) + float(region.width),
              float(region.y) + float(region.height), 0);
}

}  // namespace OGL_KRV6_AE
