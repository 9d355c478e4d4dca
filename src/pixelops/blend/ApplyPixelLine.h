#pragma once

#include "image/BuildPixel.h"
#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/PixelApplyMode.h"
#include "pixelops/blend/StdRand.h"

// The blend-mode line kernels of this build. The bottom line is read; the result is written
// over the top line (the colour forms: over the line, with the colour as top).
// ApplyAmount is the build's amount and weight: float with 1.0 = full, int with 256 = full
// (8-bit) or 32768 = full (16-bit). The ambient level is out of 256 in every build.
using ApplyAmount = BlendMath<Pix>::Amount;
inline constexpr ApplyAmount kApplyAmountFull = BlendMath<Pix>::kAmountFull;

// Applies the mode to count pixel pairs. Modes outside 0..48 leave the top unchanged.
void ApplyPixelLine(const Pix* bottom, Pix* top, int count, PixelApplyMode mode, StdRand& rand);
// The same with the top read from one line and the result written to another (out may be
// either line; it must not overlap them otherwise).
void ApplyPixelLineTo(const Pix* bottom, const Pix* top, Pix* out, int count, PixelApplyMode mode, StdRand& rand);
// ApplyPixelLineTo with the result written past the cache, for destinations too large to
// stay in it; the caller fences the stores (RowStreaming::Fence) before the result is read.
void ApplyPixelLineStreamed(const Pix* bottom, const Pix* top, Pix* out, int count, PixelApplyMode mode,
                            StdRand& rand);
// The same with the result faded toward the bottom by the amount; mode 25 sharpens.
void ApplyPixelLine(const Pix* bottom, Pix* top, int count, ApplyAmount amount, PixelApplyMode mode,
                    StdRand& rand);
// A constant colour applied onto the line, pixel i weighted by weights[i]; the weights that
// take part are written back limited to full.
void ApplyPixelLine(Pix* line, Pix colour, int count, ApplyAmount* weights, PixelApplyMode mode, StdRand& rand);
// The colour form with an ambient level out of 256 for pixels no light reaches.
void ApplyPixelLineAmbient(Pix* line, Pix colour, int count, ApplyAmount* weights, PixelApplyMode mode,
                           int ambient, StdRand& rand);
