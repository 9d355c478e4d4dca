#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/draw/Formats.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/shader/ApplyMode.h"
#include "gl/state/BlendState.h"
#include "gl/state/RasterState.h"
#include "gl/state/State.h"
#include "gl/texture/ImageTextures.h"

namespace OGL_KRV6_AE {

void ApplyModeTheaded(const XIImage* front, const XIImage* back, const XIImage* mask, XIImage* destination,
                      PixelApplyMode mode, float opacity) {
  if (imageops::Marshal(destination, ApplyModeTheaded, front, back, mask, destination, mode, opacity)) return;
  // Float images go into float textures as they are: the driver copies them instead of
  // converting them to half floats on this thread, and the draw converts them on all threads.
  SubImageTexture frontTexture(front);
  frontTexture.KeepFloatImageType();
  if (IsValid(mask)) frontTexture.SetMask(mask);
  SubImageTexture backTexture;
  if (IsValid(back)) {
    backTexture.SetImage(back);
    backTexture.KeepFloatImageType();
  }
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    State saved(2);
    saved.Retrieve();
    const Region region = tiles.GetCurrentTile();
    frontTexture.SetRegion(region);
    backTexture.SetRegion(region);
    BlendFunc::Replace.Apply();
    DepthFunc::Always.Apply();
    if (EffectProgram* program = ApplyMode::GetApplyMode(mode))
      static_cast<ApplyMode*>(program)->Apply(frontTexture, backTexture, opacity);
    EffectProgram::DrawRegion(region, GL_TEXTURE1);
    saved.Apply();
    imageops::TileDone(tile);
  }
}

}  // namespace OGL_KRV6_AE
