/*
 * Draws an image as a plane that is scaled, rotated and moved by the modelview matrix, and
 * combines it with a second image through an apply mode. Transform packs its arguments into
 * TransformParams for TransformThreaded, which does the work on the GL worker. There the source is
 * loaded, masked and filtered once into a texture, and each tile then draws the same plane from
 * it. The texture must therefore be complete before the tile loop starts.
 */
#include "gl/draw/ImageTransform.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gl/draw/Convolution.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"
#include "gl/shader/ApplyMode.h"
#include "gl/state/MatrixStack.h"
#include "gl/state/State.h"
#include "gl/texture/ImageTextures.h"
#include "gl/texture/RenderedTexture.h"

namespace OGL_KRV6_AE {

namespace {

bool Finite(const p3f& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
float FiniteOrOne(float v) { return std::isfinite(v) ? v : 1.0f; }

// The side of the source texture: the enlarged size, at most the largest image.
int TextureSide(float scale, long side) {
  // A side of 101 at scale 2.5 gives 252; at scale 0.5 it stays 101, as shrinking is left to the
  // filter and the matrix. The limit is applied while the value is still a double, so a huge scale
  // cannot overflow the int.
  const double enlarged = std::trunc(double(std::max(scale, 1.0f)) * double(side));
  return int(std::min(enlarged, 16383.0));
}

void Filter(RenderedTexture& texture, const TransformParams& p, float sx, float sy) {
  // One axis below 1 is enough to choose the decimation filters for both, and the interpolation
  // filters are then skipped.
  if (sx < 1.0f || sy < 1.0f) {
    switch (int(p.decimation)) {
      case 1: BoxBlurTexture(texture, 1.0f / sx, 1.0f / sy); break;
      case 2: TriangleBlurTexture(texture, 1.0f / sx, 1.0f / sy); break;
      case 3: PascalBlurTexture(texture, 1.0f / sx, 1.0f / sy); break;
      case 4: Lanczos2InterpolateTexture(texture); break;
      case 5: Lanczos3InterpolateTexture(texture); break;
      default: break;
    }
    return;
  }
  switch (int(p.interpolation)) {
    case 2: CatmulInterpolateTexture(texture); break;
    case 3: MitchellInterpolateTexture(texture); break;
    case 4: BSplineInterpolateTexture(texture); break;
    case 5: Lanczos2InterpolateTexture(texture); break;
    case 6: Lanczos3InterpolateTexture(texture); break;
    default: break;
  }
}

}  // namespace

void TransformThreaded(const XIImage* source, const XIImage* second, const XIImage* mask, XIImage* destination,
                       const TransformParams& params) {
  if (imageops::Marshal(destination, TransformThreaded, source, second, mask, destination, params)) return;
  // Returns before any tile is begun, so the destination keeps its pixels.
  if (!Finite(params.translation) || !Finite(params.rotation)) return;
  const float sx = FiniteOrOne(params.scale.x), sy = FiniteOrOne(params.scale.y), sz = FiniteOrOne(params.scale.z);
  // The whole source, masked, at the enlarged size, filtered once for every tile.
  RenderedTexture s;
  const bool valid = IsValid(source);
  if (valid) {
    const Region whole(std::uint32_t(source->GetWidth()), std::uint32_t(source->GetHeight()));
    const Region at(std::uint32_t(TextureSide(sx, source->GetWidth())), std::uint32_t(TextureSide(sy, source->GetHeight())));
    s.Resize(int(at.width), int(at.height), GL_RGBA, GL_FLOAT);
    s.Texture::CreateTexture();
    s.LoadTexture(source, whole, at);
    // A mask smaller than the source on either axis is ignored as a whole.
    if (IsValid(mask) && mask->GetWidth() >= source->GetWidth() && mask->GetHeight() >= source->GetHeight())
      s.MaskTexture(mask, whole, at);
    Filter(s, params, sx, sy);
  }
  SubImageTexture p;
  if (IsValid(second)) p.SetImage(second);
  // The plane is measured in source pixels, not in those of the enlarged texture; the matrix does
  // the scaling, which would otherwise count twice.
  const float w = valid ? float(source->GetWidth()) : 0.0f, h = valid ? float(source->GetHeight()) : 0.0f;
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    // The calls below multiply the current matrix, so it is put back after each tile; else the
    // next one would be transformed twice.
    State saved(2);
    saved.Retrieve();
    if (valid) {
      ApplyMode::Apply(s, p, params.mode, 1.0f);
      if (int(params.interpolation) == 0) s.ApplyNearest();
      glMatrixMode(GL_MODELVIEW);
      glTranslatef(params.translation.x, params.translation.y, params.translation.z);
      Rotate(params.rotation, params.rotationOrder);
      glScalef(sx, sy, sz);
      // GL applies the last call first: centre, scale, rotate, move. For a 100 x 50 source at
      // scale 2, unrotated and moved to (300, 200), the corner (0, 0) goes to (-50, -25), (-100,
      // -50) and then (200, 150).
      glTranslatef(-0.5f * w, -0.5f * h, 0.0f);
      sPlane.Draw(0.0f, 0.0f, w, h, 0.0f);
    }
    saved.Apply();
    imageops::TileDone(tile);
  }
}

void Transform(const XIImage* source, const XIImage* second, const XIImage* mask, XIImage* destination,
               PixelApplyMode mode, const p3f& translation, const p3f& scale, const p3f& rotation, RotationOrder order,
               TransformInterpolationFilterType interpolation, TransformDecimationFilterType decimation) {
  TransformParams params;
  std::memset(static_cast<void*>(&params), 0, sizeof params);
  params.mode = mode;
  params.translation = translation;
  params.scale = scale;
  params.rotation = rotation;
  params.rotationOrder = order;
  params.interpolation = interpolation;
  params.decimation = decimation;
  // params can live on this stack frame because the call returns only when the worker is done with
  // it.
  TransformThreaded(source, second, mask, destination, params);
}

}  // namespace OGL_KRV6_AE
