// Alpha and luma taken out of an image, and an image's alpha put into another.
#include <GL/gl.h>

#include <algorithm>

#include "gl/Color.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Hardware.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"
#include "gl/runtime/PixelTypes.h"
#include "gl/state/BlendState.h"
#include "gl/state/ColorState.h"
#include "gl/state/Scopes.h"
#include "gl/state/TextureBinding.h"
#include "gl/texture/ImageTextures.h"

namespace OGL_KRV6_AE {

namespace imageops {

void LumaOnCpu(const XIImage* source, XIImage* luma) {
  if (!IsValid(source) || !IsValid(luma)) return;
  RGBAFloatBuffer pixels;
  if (!pixels.Resize(source->GetWidth(), source->GetHeight(), nullptr, 0)) return;
  // Brings any source format to four floats a pixel, so that the loop below handles one layout. On
  // the worker this Copy runs in place.
  Copy(source, &pixels);
  const LumaFloatBuffer out(luma);
  // Only the common size is written; luma pixels beyond it keep their values.
  const long height = std::min(source->GetHeight(), luma->GetHeight());
  const long width = std::min(source->GetWidth(), luma->GetWidth());
  for (long y = 0; y < height; ++y) {
    const float* in = pixels.Row(y);
    float* row = out.Row(y);
    // The pixel (1, 0.5, 0) at alpha 0.5 gives (0.3 + 0.295) x 0.5 = 0.2975.
    for (long x = 0; x < width; ++x, in += 4) row[x] = (0.3f * in[0] + 0.59f * in[1] + 0.11f * in[2]) * in[3];
  }
}

}  // namespace imageops

void GetAlpha(const XIImage* source, XIImage* alpha) {
  if (imageops::Marshal(alpha, GetAlpha, source, alpha)) return;
  TiledBuffer tiles(alpha);
  for (int tile = 0; tiles.Next(); ++tile) {
    // Replacing keeps the source's alpha as it is, instead of mixing it with what the tile held.
    PushBlendFunc replace(BlendFunc::Replace);
    tiles.WriteFit(source);
    imageops::TileDone(tile);
  }
}

void GetLuma(const XIImage* source, XIImage* luma) {
  if (imageops::Marshal(luma, GetLuma, source, luma)) return;
  if (!IsLumaSupported()) {
    imageops::LumaOnCpu(source, luma);
    return;
  }
  // The read-back into a luminance buffer sums the channels: alpha-weighted and scaled by
  // (0.3, 0.59, 0.11) here, that is the luma of the premultiplied pixel.
  TiledBuffer tiles(luma);
  for (int tile = 0; tiles.Next(); ++tile) {
    // The zero destination factors make the result independent of the tile's earlier contents, so
    // no clear is needed.
    PushBlendFunc weighted(GL_SRC_ALPHA, GL_ZERO, GL_ONE, GL_ZERO);
    PushColor scale(Color::LumaScale);
    tiles.WriteFit(source);
    imageops::TileDone(tile);
  }
}

void CopyAlpha(const XIImage* source, XIImage* destination) {
  if (imageops::Marshal(destination, CopyAlpha, source, destination)) return;
  if (!IsValid(source) || !IsValid(destination)) return;
  // Made on the first use, on the worker; kept for the process.
  static AlphaTexture sAlphaTexture;
  // The static texture is reached only after Marshal has sent other threads to the worker, so
  // calls do not share it at the same time.
  sAlphaTexture.SetImage(source);
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    const Region r = tiles.GetCurrentTile();
    // The destination's own pixels go into the tile first; the draw below then replaces nothing
    // but their alpha.
    tiles.Write(destination, 0, 0);
    Push<TextureBinding> binding;
    ColorMask savedMask = ColorMask::Default;
    savedMask.Retrieve();
    PushBlendFunc replace(BlendFunc::Replace);
    sAlphaTexture.SetRegion(r);
    sAlphaTexture.Apply();
    sAlphaTexture.ApplyNearest();
    // Without this mask the plane would also overwrite the colour just written.
    ColorMask::AlphaOnly.Apply();
    sPlane.Draw(float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height), 0.0f);
    savedMask.Apply();
    imageops::TileDone(tile);
  }
  // The texture outlives the call but the caller's image need not, so the image is let go here.
  sAlphaTexture.SetImage(nullptr);
}

}  // namespace OGL_KRV6_AE
