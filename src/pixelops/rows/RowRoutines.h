#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

// Small routines over one row of n pixels that inner loops of the lights, resamplers and
// compositors call. n <= 0 does nothing. Source and destination rows do not overlap, except
// for CopyPixels, which moves.
//
// The integer builds take their light, darkening factor and alpha in their own units: light
// and factor in 256ths, alpha as a channel value.

void FillPixels(Pix* out, const Pix& c, int n);
// out[i] = opaque black with src[i]'s alpha.
void BlackenPixels(Pix* out, const Pix* src, int n);
// dst[i] = src[i] with alpha 0.
void CopyPixelsTransparent(const Pix* src, Pix* dst, int n);
void SetAlpha(Pix* p, BuildTraits::Channel alpha, int n);
// Alpha 0, colour kept; returns p + n.
Pix* MakeTransparent(Pix* p, int n);
// A block copy of n pixels; returns dst.
Pix* CopyPixels(Pix* src, Pix* dst, int n);
Pix* CopyPixels(const Pix* src, Pix* dst, int n);

#if defined(KRV_BUILD_FLOAT)
// alpha × light[i].
void SetAlphaFromLight(Pix* p, const float* light, int n);
// Colour × f, alpha kept.
void DarkenPixels(const Pix* src, Pix* dst, int n, float f);
// p[i].alpha × mask[i].alpha; returns p + n.
Pix* MaskPixels(const Pix* mask, Pix* p, int n);
// p[i] ×= q[i].
void ScaleArray(float* p, float* q, int n, unsigned shift);
#else
// (alpha × min(light, 256)) >> 8.
void SetAlphaFromLight(Pix* p, const uint32_t* light, int n);
// (channel × f) >> 8, alpha kept.
void DarkenPixels(const Pix* src, Pix* dst, int n, uint32_t f);
// alpha × mask alpha / full scale, truncated; returns p + n.
Pix* MaskPixels(const Pix* mask, Pix* p, int n);
// p[i] = (p[i] × q[i]) >> shift.
void ScaleArray(int* p, int* q, int n, unsigned shift);
#endif
