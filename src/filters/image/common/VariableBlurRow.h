// One row of a variable-radius blur pass: every pixel blurred by its own radius from the
// pass's summed-area tables, then, unless alpha is blurred too, the kept-alpha finish, and the
// matte or key where the pass writes one. Shared by the filters that blur by a radius field.
#pragma once

#include "image/BuildPixel.h"

class VariablePWBlur;

// What a pass writes into alpha besides the blur.
enum class VariableBlurMatte : int { kNone = 0, kMatte = 1, kKey = 2 };

struct VariableBlurRowSettings {
  const VariablePWBlur* blur = nullptr;
  // A full-resolution radius times these gives the render radii (the pass scale included).
  float scaleX = 1.0f, scaleY = 1.0f;
  // The largest render radii the tables were prepared for.
  float limitX = 0.0f, limitY = 0.0f;
  // 1 / the full radius: a pixel's matte weight is its radius times this.
  float inverseMax = 0.0f;
  bool blurAlpha = false;
  VariableBlurMatte matte = VariableBlurMatte::kNone;
};

// radii: the full-resolution radius of each pixel 0 .. width-1 of row y; one that is not finite
// or not above 0.001 keeps the source pixel (the matte still applies). source and destination
// may be the same row.
void VariableBlurRow(const VariableBlurRowSettings& settings, int y, int width, const float* radii,
                     const Pix* source, Pix* destination);

// The kept-alpha finish of a blurred pixel: its colour premultiplied by its averaged alpha,
// limited to 0 .. the source alpha and divided by it; alpha becomes the source's. A source
// alpha below the smallest normal float (0 in the integer builds) gives a transparent pixel.
Pix KeepSourceAlpha(const Pix& blurred, BuildTraits::Channel sourceAlpha);
// Alpha times the matte weight m (or 1 - m for a key), limited to 0 .. white.
void ApplyVariableBlurMatte(Pix& pixel, float m, VariableBlurMatte matte);
