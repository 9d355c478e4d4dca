#pragma once

#include "gl/GLExport.h"
#include "gl/draw/Kernel.h"
#include "gl/draw/Region.h"

class XIImage;

namespace OGL_KRV6_AE {

class RenderedTexture;

// One accumulated pass into the current target, with the source texture applied (modulated)
// and its texture matrix over the source's texels: a plane over the region per non-zero
// weight (NaN weights drawn), shifted by the tap's offset in texels. With alpha weighting
// colour = sum w a c and alpha = sum w a, else every channel sum w v. The first drawn tap
// replaces the target; without a drawn tap the target is unchanged. GL worker only.
KRV_GL_EXPORT void ConvolveTile(const Kernel& kernel, int columns, int rows, const Region& region, bool alphaWeighted);

// Repeats the texture's last column over the next gx columns and its last row over the next gy
// rows that its (pooled, possibly larger) buffer holds, for taps reaching past the far edges.
// GL worker only.
KRV_GL_EXPORT void ReplicateFarEdges(const RenderedTexture& texture, int gx, int gy);

// The separable convolution of a texture in place: horizontal pass into a temporary target,
// vertical pass back into the texture. Nothing when the horizontal kernel has fewer than two
// taps and the vertical at most one. GL worker only.
KRV_GL_EXPORT void ConvolveTexture(RenderedTexture& texture, const Kernel& horizontal, const Kernel& vertical);

// The separable convolution of a whole image, tile by tile, each tile reading the source
// grown by half the kernels. From any thread; invalid images do nothing.
KRV_GL_EXPORT void ConvolveImage(const XIImage* source, XIImage* destination, const Kernel* horizontal,
                                 const Kernel* vertical);
KRV_GL_EXPORT void PascalBlur(const XIImage* source, XIImage* destination, float width, float height);
KRV_GL_EXPORT void BoxBlur(const XIImage* source, XIImage* destination, float width, float height);
KRV_GL_EXPORT void Blur(const XIImage* source, XIImage* destination, float width, float height, float sigma);

// The texture forms (GL worker only).
KRV_GL_EXPORT void PascalBlurTexture(RenderedTexture& texture, float width, float height);
KRV_GL_EXPORT void BoxBlurTexture(RenderedTexture& texture, float width, float height);
KRV_GL_EXPORT void TriangleBlurTexture(RenderedTexture& texture, float width, float height);
KRV_GL_EXPORT void CatmulInterpolateTexture(RenderedTexture& texture);
KRV_GL_EXPORT void Lanczos3InterpolateTexture(RenderedTexture& texture);
KRV_GL_EXPORT void BSplineInterpolateTexture(RenderedTexture& texture);
KRV_GL_EXPORT void MitchellInterpolateTexture(RenderedTexture& texture);
KRV_GL_EXPORT void Lanczos2InterpolateTexture(RenderedTexture& texture);

}  // namespace OGL_KRV6_AE
