#pragma once

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/draw/BlendOp.h"
#include "gl/draw/Region.h"
#include "gl/runtime/ApplyModeValues.h"
#include "gl/state/Vectors.h"

class XIImage;

// The toolkit's whole-image operations. Each may be called from any thread: off the GL
// worker it runs there and returns when done. When the work fails on the worker the
// destination is cleared to transparent, and Shared::LastRequestSucceeded() is false.
namespace OGL_KRV6_AE {

// The source drawn over the destination, converting between pixel formats; images of
// identical description are copied byte for byte on the calling thread.
KRV_GL_EXPORT void Copy(const XIImage* source, XIImage* destination);

// The whole source stretched over the whole destination, each tile sampling its own part;
// identical descriptions are copied.
KRV_GL_EXPORT void Resize(const XIImage* source, XIImage* destination);
// The source scaled to fit inside the destination, keeping its aspect, and centred.
KRV_GL_EXPORT void FitInto(const XIImage* source, XIImage* destination);
// The source moved by the difference of the sizes.
KRV_GL_EXPORT void Center(const XIImage* source, XIImage* destination);
// Red, green and blue multiplied by alpha.
KRV_GL_EXPORT void Premultiply(const XIImage* source, XIImage* destination);
// One-channel float buffers: destination = 1 - source over the smaller size, on the CPU.
KRV_GL_EXPORT void Invert(const XIImage* source, XIImage* destination);
// The image under the colour at the mask's alpha (RenderInvMask: its inverse) times the
// colour's alpha.
KRV_GL_EXPORT void RenderMask(const XIImage* mask, const XIImage* image, XIImage* destination, Color color);
KRV_GL_EXPORT void RenderInvMask(const XIImage* mask, const XIImage* image, XIImage* destination, Color color);
// The foreground (its alpha times the mask's), modulated by the opacity, blended with the
// operation onto the background. The foreground has the destination's size.
KRV_GL_EXPORT void Composite(const XIImage* foreground, const XIImage* background, const XIImage* mask,
                             XIImage* destination, float opacity, const BlendOp& op);

// The destination keeps its colour and takes the source's alpha at the same pixels.
KRV_GL_EXPORT void CopyAlpha(const XIImage* source, XIImage* destination);
// Into a one-channel float alpha buffer: the source's alpha scaled to the buffer. The source
// is not checked.
KRV_GL_EXPORT void GetAlpha(const XIImage* source, XIImage* alpha);
// Into a one-channel float luma buffer: alpha x (0.3 red + 0.59 green + 0.11 blue), scaled to
// the buffer through the card, or unscaled over the smaller size on the CPU where luminance
// read-backs are missing.
KRV_GL_EXPORT void GetLuma(const XIImage* source, XIImage* luma);

// The source written into the destination's tiles, on the calling thread: off the GL worker
// the destination is only cleared.
KRV_GL_EXPORT void Test(const XIImage* source, XIImage* destination);

// The colour over every pixel. Transparent clears zero the bytes on the calling thread.
KRV_GL_EXPORT void Clear(XIImage* image, Color color);

// Front (masked by the mask's alpha when the mask is valid) combined with back through the
// mode's program at the given mix, tile by tile. A mode above 48 draws the tile with no
// program. The front is not checked: an invalid one draws nothing.
KRV_GL_EXPORT void ApplyModeTheaded(const XIImage* front, const XIImage* back, const XIImage* mask,
                                    XIImage* destination, PixelApplyMode mode, float opacity);

// Layers accumulated over the background: layer i (null ones skipped) blurred by a separable
// Gaussian of width blurs[i].x and height blurs[i].y (sigma 0.85; a size below 1 does not blur),
// drawn over the layers before it in premultiplied float; the sum drawn onto the background with
// the operation, and unpremultiplied on read-back when asked. Blurred layers read past each tile
// by half their blur, within their own size.
KRV_GL_EXPORT void CompositeBlurredImages(const XIImage** images, const XIImage* background, XIImage* destination,
                                          const p2f* blurs, int count, BlendOp op, bool unpremultiply);

namespace imageops {
// Test seam: called on the worker after every drawn tile with the tile's index; what it
// throws ends the operation as a failure of the worker.
KRV_GL_EXPORT extern void (*sTileHook)(int tile);
// The area CompositeBlurredImages draws its layers over for a tile: the tile, joined with the
// tile grown by half of each blurring layer's blur (rounded up) within that layer's size.
KRV_GL_EXPORT Region BlurredLayersRegion(const Region& tile, const XIImage* const* images, const p2f* blurs,
                                         int count);
// GetLuma's CPU path (worker only).
KRV_GL_EXPORT void LumaOnCpu(const XIImage* source, XIImage* luma);
}  // namespace imageops

}  // namespace OGL_KRV6_AE
