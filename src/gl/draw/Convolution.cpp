#include "gl/draw/Convolution.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "gl/Color.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"
#include "gl/state/BlendState.h"
#include "gl/state/RasterState.h"
#include "gl/state/Scopes.h"
#include "gl/state/State.h"
#include "gl/state/TextureBinding.h"
#include "gl/texture/ImageTextures.h"
#include "gl/texture/RenderedTexture.h"
#include "gl/texture/TextureBuffer.h"

namespace OGL_KRV6_AE {

namespace {

void DrawPlane(const Region& r) {
  sPlane.Draw(float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height), 0.0f);
}

// One pass into the target with the source applied, the state kept around it.
void Pass(RenderedTexture& target, const RenderedTexture& source, const Kernel& kernel, int columns, int rows,
          const Region& region) {
  State saved(2);
  saved.Retrieve();
  if (target.Select()) {
    source.Apply();
    source.ApplyLinear();
    // Odd counts put every tap a whole number of texels away, on texels' centres, where the
    // linear filter gives the texel itself: the nearest texel is the same value for less work.
    if (columns % 2 == 1 && rows % 2 == 1) {
      glTexParameteri(source.Key().target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(source.Key().target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    ConvolveTile(kernel, columns, rows, region, true);
  }
  saved.Apply();
}

}  // namespace

// A pooled buffer may be larger than the texture it holds, and the taps past the far edges
// would read whatever lies beyond the texture's own pixels: the last column (and row) is
// repeated over the next gx columns (gy rows) that the buffer holds, doubling the copied
// block each time. Past the buffer the sampler's edge clamp repeats it.
void ReplicateFarEdges(const RenderedTexture& texture, int gx, int gy) {
  TextureBuffer* buffer = texture.ColorBuffer();
  const int w = texture.GetWidth(), h = texture.GetHeight();
  if (buffer == nullptr || w <= 0 || h <= 0) return;
  const int right = std::min(buffer->Width(), w + gx), top = std::min(buffer->Height(), h + gy);
  if (right <= w && top <= h) return;
  State state(2);
  state.Retrieve();
  if (buffer->Select()) {
    const GLenum target = buffer->Key().target;
    for (int to = w, block = 1; to < right; to += block, block *= 2) {
      const int n = std::min(block, right - to);
      glCopyTexSubImage2D(target, 0, to, 0, w - 1, 0, n, h);
    }
    for (int to = h, block = 1; to < top; to += block, block *= 2) {
      const int n = std::min(block, top - to);
      glCopyTexSubImage2D(target, 0, 0, to, 0, h - 1, right, n);
    }
  }
  state.Apply();
}

void ConvolveTile(const Kernel& kernel, int columns, int rows, const Region& region, bool alphaWeighted) {
  const float hx = float(columns - 1) * 0.5f, hy = float(rows - 1) * 0.5f;
  PushBlendFunc blend;
  DepthFunc depth = DepthFunc::Always;
  depth.Retrieve();
  DepthFunc::Always.Apply();
  PushColor color;
  if (alphaWeighted)
    SetBlendFactors(GL_SRC_ALPHA, GL_ZERO, GL_ONE, GL_ZERO);
  else
    SetBlendFactors(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
  glEnable(GL_BLEND);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const long j = long(r) * columns + c;
      if (kernel.weights == nullptr || j < 0 || j >= kernel.count) continue;
      const float w = kernel.weights[j];
      if (w == 0.0f) continue;
      SetCurrentColor(alphaWeighted ? Color(1, 1, 1, w) : Color(w, w, w, w));
      GLint mode = GL_MODELVIEW;
      glGetIntegerv(GL_MATRIX_MODE, &mode);
      glMatrixMode(GL_TEXTURE);
      GLfloat saved[16];
      glGetFloatv(GL_TEXTURE_MATRIX, saved);
      glPushMatrix();
      glLoadIdentity();
      glTranslatef(float(c) - hx, float(r) - hy, 0.0f);
      glMultMatrixf(saved);
      glMatrixMode(static_cast<GLenum>(mode));
      DrawPlane(region);
      if (alphaWeighted)
        SetBlendFactors(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
      else
        SetBlendFactors(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
      glMatrixMode(GL_TEXTURE);
      glPopMatrix();
      glMatrixMode(static_cast<GLenum>(mode));
    }
  depth.Apply();
}

void ConvolveTexture(RenderedTexture& texture, const Kernel& horizontal, const Kernel& vertical) {
  if (horizontal.count < 2 && vertical.count <= 1) return;
  const Region region(std::uint32_t(texture.GetWidth()), std::uint32_t(texture.GetHeight()));
  Push<TextureBinding> binding;
  RenderedTexture temporary;
  temporary.Resize(texture.GetWidth(), texture.GetHeight(), GL_RGBA, 0);
  // Loaded first, so that its far edges can be repeated for the taps (one more texel for the
  // linear filter).
  texture.Apply();
  ReplicateFarEdges(texture, horizontal.count / 2 + 1, 0);
  Pass(temporary, texture, horizontal, horizontal.count, 1, region);
  ReplicateFarEdges(temporary, 0, vertical.count / 2 + 1);
  Pass(texture, temporary, vertical, 1, vertical.count, region);
}

void ConvolveImage(const XIImage* source, XIImage* destination, const Kernel* horizontal, const Kernel* vertical) {
  if (!IsValid(source) || !IsValid(destination) || horizontal == nullptr || vertical == nullptr) return;
  if (imageops::Marshal(destination, ConvolveImage, source, destination, horizontal, vertical)) return;
  if (horizontal->count <= 1 && vertical->count <= 1) {
    if (source != destination) Copy(source, destination);
    return;
  }
  const std::int32_t gx = std::int32_t(std::ceil(horizontal->count * 0.5));
  const std::int32_t gy = std::int32_t(std::ceil(vertical->count * 0.5));
  const Region bounds(std::uint32_t(source->GetWidth()), std::uint32_t(source->GetHeight()));
  TiledBuffer tiles(destination);
  for (int tile = 0; tiles.Next(); ++tile) {
    const Region area = tiles.GetCurrentTile().Grow(gx, gy) & bounds;
    // A texture of its own per tile: the second pass renders into it, and a framebuffer made
    // around one tile's buffer must not outlive a change of size.
    SubImageTexture texture(source);
    // A float image is loaded as it is, without a half-float conversion on this thread.
    texture.KeepFloatImageType();
    texture.SetRegion(area);
    ConvolveTexture(texture, *horizontal, *vertical);
    // The tile takes the filtered pixels as they are.
    PushBlendFunc replace(BlendFunc::Replace);
    PushColor white(Color(1, 1, 1, 1));
    texture.Apply();
    DrawPlane(area);
    imageops::TileDone(tile);
  }
}

void PascalBlur(const XIImage* source, XIImage* destination, float width, float height) {
  const PascalKernel horizontal(width, 1), vertical(height, 1);
  ConvolveImage(source, destination, &horizontal, &vertical);
}

void BoxBlur(const XIImage* source, XIImage* destination, float width, float height) {
  const BoxKernel horizontal(width), vertical(height);
  ConvolveImage(source, destination, &horizontal, &vertical);
}

void Blur(const XIImage* source, XIImage* destination, float width, float height, float sigma) {
  const GaussianKernel horizontal(width, sigma), vertical(height, sigma);
  ConvolveImage(source, destination, &horizontal, &vertical);
}

void PascalBlurTexture(RenderedTexture& texture, float width, float height) {
  ConvolveTexture(texture, PascalKernel(width, 1), PascalKernel(height, 1));
}
void BoxBlurTexture(RenderedTexture& texture, float width, float height) {
  ConvolveTexture(texture, BoxKernel(width), BoxKernel(height));
}
void TriangleBlurTexture(RenderedTexture& texture, float width, float height) {
  ConvolveTexture(texture, TriangleKernel(width), TriangleKernel(height));
}
void CatmulInterpolateTexture(RenderedTexture& texture) { ConvolveTexture(texture, CatmulKernel(), CatmulKernel()); }
void Lanczos3InterpolateTexture(RenderedTexture& texture) {
  ConvolveTexture(texture, Lanczos3Kernel(), Lanczos3Kernel());
}
void BSplineInterpolateTexture(RenderedTexture& texture) { ConvolveTexture(texture, BSplineKernel(), BSplineKernel()); }
void MitchellInterpolateTexture(RenderedTexture& texture) {
  ConvolveTexture(texture, MitchellKernel(), MitchellKernel());
}
void Lanczos2InterpolateTexture(RenderedTexture& texture) {
  ConvolveTexture(texture, Lanczos2Kernel(), Lanczos2Kernel());
}

}  // namespace OGL_KRV6_AE
