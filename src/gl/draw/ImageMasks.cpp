// Premultiplication, masks, compositing and the luma inversion.
#include <GL/gl.h>

#include <algorithm>

#include "gl/draw/Clears.h"
#include "gl/draw/Formats.h"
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

namespace {

void DrawPlane(const Region& r) {
  sPlane.Draw(float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height), 0.0f);
}

// The colour, its alpha scaled by the mask's (or its inverse), under which the image shows.
void MaskTiles(const XIImage* mask, const XIImage* image, XIImage* destination, const Color& color, GLenum maskFactor) {
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    ColorMask savedMask = ColorMask::Default;
    savedMask.Retrieve();
    // Holds the blending from before the changes below and gives it back when the iteration ends.
    PushBlendFunc blend;
    ClearColorBuffer(color);
    // From here the mask can change only the alpha that the clear has set; the colour stays as it
    // is.
    ColorMask::AlphaOnly.Apply();
    // The source factor is zero, so the mask adds nothing of its own and only scales. A colour
    // alpha of 0.8 under a mask alpha of 0.25 becomes 0.2, or 0.6 with the inverse factor.
    SetBlendFactors(GL_ZERO, maskFactor, GL_ZERO, maskFactor);
    glEnable(GL_BLEND);
    tiles.Write(mask, 0, 0);
    ColorMask::AllChannels.Apply();
    // The image must come last: how much of it shows depends on the alpha that the mask has just
    // left in the tile.
    BlendFunc::BlendUnder.Apply();
    tiles.Write(image, 0, 0);
    savedMask.Apply();
    imageops::TileDone(tile);
  }
}

}  // namespace

// Draws the same texture twice, first as a plain copy, then as a multiplication of the copy by the
// source's alpha. The pixel (0.8, 0.4, 0.2) at alpha 0.5 ends as (0.4, 0.2, 0.1) at 0.5.
void Premultiply(const XIImage* source, XIImage* destination) {
  if (imageops::Marshal(destination, Premultiply, source, destination)) return;
  if (!IsValid(source) || !IsValid(destination)) return;
  SubImageTexture texture(source);
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    const Region r = tiles.GetCurrentTile();
    ColorMask savedMask = ColorMask::Default;
    savedMask.Retrieve();
    PushBlendFunc blend;
    PushColor color;
    Push<TextureBinding> binding;
    texture.SetRegion(r);
    texture.Apply();
    texture.ApplyNearest();
    // The texture is modulated by the current colour, and white leaves it unchanged.
    SetCurrentColor(Color::White);
    BlendFunc::Replace.Apply();
    DrawPlane(r);
    // Keeps alpha out of the second draw, which would otherwise square it: 0.5 would become 0.25.
    ColorMask::NoAlpha.Apply();
    SetBlendFactors(GL_ZERO, GL_SRC_ALPHA, GL_ZERO, GL_SRC_ALPHA);
    glEnable(GL_BLEND);
    DrawPlane(r);
    savedMask.Apply();
    imageops::TileDone(tile);
  }
}

void Invert(const XIImage* source, XIImage* destination) {
  if (imageops::Marshal(destination, Invert, source, destination)) return;
  if (!IsValid(source) || !IsValid(destination)) return;
  // Both are one-channel float buffers: rows of floats at their own row bytes.
  const LumaFloatBuffer from(source), to(destination);
  const long height = std::min(source->GetHeight(), destination->GetHeight());
  const long width = std::min(source->GetWidth(), destination->GetWidth());
  for (long y = 0; y < height; ++y) {
    const float* in = from.Row(y);
    float* out = to.Row(y);
    // Nothing is clamped: 1.25 becomes -0.25, and inverting again brings it back.
    for (long x = 0; x < width; ++x) out[x] = 1.0f - in[x];
  }
}

void RenderMask(const XIImage* mask, const XIImage* image, XIImage* destination, Color color) {
  // Checked before Marshal, so an invalid mask leaves the destination untouched and costs no trip
  // to the worker.
  if (!IsValid(mask) || !IsValid(destination)) return;
  if (imageops::Marshal(destination, RenderMask, mask, image, destination, color)) return;
  MaskTiles(mask, image, destination, color, GL_SRC_ALPHA);
}

void RenderInvMask(const XIImage* mask, const XIImage* image, XIImage* destination, Color color) {
  if (!IsValid(mask) || !IsValid(destination)) return;
  if (imageops::Marshal(destination, RenderInvMask, mask, image, destination, color)) return;
  MaskTiles(mask, image, destination, color, GL_ONE_MINUS_SRC_ALPHA);
}

void Composite(const XIImage* foreground, const XIImage* background, const XIImage* mask, XIImage* destination,
               float opacity, const BlendOp& op) {
  if (!IsValid(destination)) return;
  if (imageops::Marshal(destination, Composite, foreground, background, mask, destination, opacity, op)) return;
  SubImageTexture texture(foreground);
  if (IsValid(mask)) texture.SetMask(mask);
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    const Region r = tiles.GetCurrentTile();
    ClearColorBuffer(Color::Transparent);
    PushColor color;
    BlendOp saved;
    saved.Retrieve();
    BlendFunc::Replace.Apply();
    // The background is in place, unblended, before the operation is set, since the operation
    // blends the foreground with what the tile holds.
    tiles.Write(background, 0, 0);
    {
      Push<TextureBinding> binding;
      texture.SetRegion(r);
      texture.Apply();
      // Opacity goes into all four channels, so colour and alpha shrink together: at 0.5 the pixel
      // (0.4, 0.2, 0.1, 0.5) is drawn as (0.2, 0.1, 0.05, 0.25).
      SetCurrentColor(Color(opacity, opacity, opacity, opacity));
      op.Apply();
      DrawPlane(r);
    }
    // The operation's blending is undone before the next tile is begun.
    saved.Apply();
    imageops::TileDone(tile);
  }
}

}  // namespace OGL_KRV6_AE
