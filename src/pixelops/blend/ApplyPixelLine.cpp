/*
 * Forwards six line-blending entry points to the templates in ApplyPixelLineForms, instantiated
 * for the build's Pix, so callers can use plain functions without including the templates. The
 * random generator is passed by reference, so its state carries on from one line to the next.
 */
#include "pixelops/blend/ApplyPixelLine.h"

#include "pixelops/blend/ApplyPixelLineForms.h"

void ApplyPixelLine(const Pix* bottom, Pix* top, int count, PixelApplyMode mode, StdRand& rand) {
  ApplyPixelLineForms::ApplyLine<Pix>(bottom, top, count, mode, rand);
}

void ApplyPixelLineTo(const Pix* bottom, const Pix* top, Pix* out, int count, PixelApplyMode mode, StdRand& rand) {
  ApplyPixelLineForms::ApplyLineTo<Pix>(bottom, top, out, count, mode, rand);
}

void ApplyPixelLineStreamed(const Pix* bottom, const Pix* top, Pix* out, int count, PixelApplyMode mode,
                            StdRand& rand) {
  ApplyPixelLineForms::ApplyLineStreamed<Pix>(bottom, top, out, count, mode, rand);
}

void ApplyPixelLine(const Pix* bottom, Pix* top, int count, ApplyAmount amount, PixelApplyMode mode,
                    StdRand& rand) {
  ApplyPixelLineForms::ApplyLine<Pix>(bottom, top, count, amount, mode, rand);
}

// The colour passed by value as second argument selects this overload; its weights come as a
// pointer, where the overload above takes one amount for the line.
void ApplyPixelLine(Pix* line, Pix colour, int count, ApplyAmount* weights, PixelApplyMode mode, StdRand& rand) {
  ApplyPixelLineForms::ApplyColourLine<Pix>(line, colour, count, weights, mode, rand);
}

void ApplyPixelLineAmbient(Pix* line, Pix colour, int count, ApplyAmount* weights, PixelApplyMode mode,
                           int ambient, StdRand& rand) {
  ApplyPixelLineForms::ApplyAmbientLine<Pix>(line, colour, count, weights, mode, ambient, rand);
}
