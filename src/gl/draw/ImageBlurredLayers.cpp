// Layers, each blurred by its own separable Gaussian, accumulated over a background.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gl/draw/Clears.h"
#include "gl/draw/Convolution.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageMarshal.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/TiledBuffer.h"
#include "gl/runtime/ClientImage.h"
#include "gl/shader/Conversion.h"
#include "gl/state/BlendState.h"
#include "gl/state/Scopes.h"
#include "gl/state/State.h"
#include "gl/state/TextureBinding.h"
#include "gl/texture/ImageTextures.h"
#include "gl/texture/RenderedTexture.h"

namespace OGL_KRV6_AE {

namespace {

// Used for both kernels of a layer, so its horizontal and vertical passes can differ only in size.
constexpr float kLayerSigma = 0.85f;

void DrawPlane(const Region& r) {
  sPlane.Draw(float(r.x), float(r.y), float(r.x) + float(r.width), float(r.y) + float(r.height), 0.0f);
}

// A blur size that filters (NaN does not).
bool Blurs(float size) { return size >= 1.0f; }

// Half the blur, rounded up, of the size the kernel is built from.
std::int32_t Margin(float size) {
  // A usable size of 5 has the half 2.5 and so the margin 3. A size that does not blur gives 0,
  // and the tile is not grown on that axis.
  return Blurs(size) ? std::int32_t(std::ceil(Kernel::UsableSize(size) * 0.5)) : 0;
}

// The separable pass of one layer into the pass target, from the texture applied on it. The
// texture is loaded first, so that its far edges can be repeated for the taps (one more texel
// for the linear filter): a pooled buffer may be larger than the texture.
void LayerPass(RenderedTexture& target, const RenderedTexture& source, const Kernel& kernel, bool horizontal,
               const Region& area) {
  // Nine taps give 9 / 2 + 1 = 5 texels. Only the axis of the pass gets them, since the other one
  // reads no neighbours.
  const int reach = kernel.count / 2 + 1;
  source.Apply();
  ReplicateFarEdges(source, horizontal ? reach : 0, horizontal ? 0 : reach);
  // Taken before the target is selected and put back also when Select fails, so that the caller
  // goes on with the state it had.
  State saved(2);
  saved.Retrieve();
  if (target.Select()) {
    // Bound again after the target is selected, so that the convolution samples the source
    // whatever Select left bound.
    source.Apply();
    source.ApplyNearest();
    if (horizontal)
      ConvolveTile(kernel, kernel.count, 1, area, true);
    else
      ConvolveTile(kernel, 1, kernel.count, area, true);
  }
  saved.Apply();
}

}  // namespace

namespace imageops {

// Starts from the tile and only grows. With a margin of 3, a tile covering x 256 to 512 becomes
// 253 to 515; at the left border the part below 0 is cut off again by the layer's bounds.
Region BlurredLayersRegion(const Region& tile, const XIImage* const* images, const p2f* blurs, int count) {
  Region r = tile;
  if (images == nullptr || blurs == nullptr) return r;
  for (int i = 0; i < count; ++i) {
    const XIImage* image = images[i];
    if (image == nullptr || !(Blurs(blurs[i].x) || Blurs(blurs[i].y))) continue;
    const Region bounds(std::uint32_t(std::max(0L, image->GetWidth())), std::uint32_t(std::max(0L, image->GetHeight())));
    // Clipped to the layer before it is joined: a layer smaller than the tile adds nothing, and
    // one that does not meet the grown tile is left out.
    const Region grown = tile.Grow(Margin(blurs[i].x), Margin(blurs[i].y)) & bounds;
    if (grown.valid) r = r | grown;
  }
  return r;
}

}  // namespace imageops

void CompositeBlurredImages(const XIImage** images, const XIImage* background, XIImage* destination,
                            const p2f* blurs, int count, BlendOp op, bool unpremultiply) {
  if (!IsValid(destination)) return;
  if (imageops::Marshal(destination, CompositeBlurredImages, images, background, destination, blurs, count, op,
                        unpremultiply))
    return;
  // With no layers the region stays the tile and the sum stays transparent; the background is
  // still written.
  if (images == nullptr || blurs == nullptr) count = 0;
  RenderedTexture accumulator, across, down;
  SubImageTexture layer;
  TiledBuffer tiles(destination);
  if (unpremultiply) tiles.SetPostProcessing(&Conversion::sUnpremultiply);
  for (int tile = 0; tiles.Next(); ++tile) {
    const Region r = imageops::BlurredLayersRegion(tiles.GetCurrentTile(), images, blurs, count);
    // The passes draw in the textures' own pixels, from the origin; r keeps the position in the
    // destination for the final draw.
    const Region area(r.width, r.height);
    BlendOp savedBlend;
    savedBlend.Retrieve();
    {
      Push<TextureBinding> binding;
      State tileState(2);
      tileState.Retrieve();
      accumulator.Resize(int(r.width), int(r.height), GL_RGBA, GL_FLOAT);
      if (accumulator.Select()) {
        ClearColorBuffer(Color::Transparent);
        for (int i = 0; i < count; ++i) {
          if (images[i] == nullptr) continue;
          const float bx = blurs[i].x, by = blurs[i].y;
          layer.SetImage(images[i]);
          layer.SetRegion(r);
          Push<TextureBinding> layerBinding;
          // Follows the latest result: the layer itself, then across, then down. A layer blurred
          // on one axis takes one pass, an unblurred one none.
          const RenderedTexture* drawn = &layer;
          if (Blurs(bx)) {
            const GaussianKernel kernel(bx, kLayerSigma);
            across.Resize(accumulator);
            LayerPass(across, layer, kernel, true, area);
            drawn = &across;
          }
          if (Blurs(by)) {
            const GaussianKernel kernel(by, kLayerSigma);
            // A second texture, because the vertical pass may be reading across and cannot draw
            // into the texture it samples.
            down.Resize(accumulator);
            LayerPass(down, *drawn, kernel, false, area);
            drawn = &down;
          }
          PushColor white(Color::White);
          drawn->Apply();
          drawn->ApplyNearest();
          BlendFunc::BlendOver.Apply();
          DrawPlane(area);
        }
      }
      // Ends drawing into the accumulator; the clear and the background below are meant for the
      // tile.
      tileState.Apply();
    }
    ClearColorBuffer(Color::Transparent);
    tiles.Write(background, 0, 0);
    {
      Push<TextureBinding> binding;
      PushColor white(Color::White);
      op.Apply();
      accumulator.Apply();
      accumulator.ApplyNearest();
      // Placed at r, not at area, so that the summed pixels land where they were computed for. The
      // grown margin falls outside the tile.
      DrawPlane(r);
    }
    savedBlend.Apply();
    imageops::TileDone(tile);
  }
}

}  // namespace OGL_KRV6_AE
