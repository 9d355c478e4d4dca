/*
 * Blends a solid colour into an image or draws a contrasting box on it, changing the pixels in
 * place. The two blending routines compute in fractions of full scale, weight colours by alpha and
 * divide by the resulting alpha, so the stored colour stays straight. A world of another depth
 * gives an empty view and is left alone.
 */
#include "pixelops/maputil/PixMapColour.h"

#include <cmath>

#include "pixelops/maputil/MapChannels.h"

using namespace MapChannels;

void CompositeOverSolidColor(const PixWorld& world, const Pix& c) {
  if (c.alpha == 0) return;
  const float ca = Unit(c.alpha);
  const bool opaque = c.alpha == BuildTraits::kWhite;
  ForEachPixel(world, [&](Pix& p, long, long) {
    // A fully transparent pixel takes c whole, which also keeps n above 0 in the division below.
    if (p.alpha == 0) {
      p = c;
      return;
    }
    const float pa = Unit(p.alpha);
    if (opaque) {
      auto over = [pa](auto cc, auto pc) { return Store(Unit(cc) + (Unit(pc) - Unit(cc)) * pa); };
      p.red = over(c.red, p.red);
      p.green = over(c.green, p.green);
      p.blue = over(c.blue, p.blue);
      p.alpha = BuildTraits::kWhite;
      return;
    }
    // t is the part of c that shows through. With both alphas 0.5, t is 0.25 and n is 0.75, so the
    // pixel's colour counts two thirds and c one third.
    const float t = (1.0f - pa) * ca, n = pa + t;
    auto over = [&](auto cc, auto pc) { return Store((pa * Unit(pc) + t * Unit(cc)) / n); };
    p.red = over(c.red, p.red);
    p.green = over(c.green, p.green);
    p.blue = over(c.blue, p.blue);
    p.alpha = Store(n);
  });
}

void MakeColoredMask(const PixWorld& world, const Pix& c, float amount) {
  // An amount of 0.5005 becomes 0 and leaves the mix at the pixel's own colour; 0.502 is used as
  // given.
  MixTowardColour(world, c, std::fabs(double(amount) - 0.5) < 0.001 ? 0.0f : amount);
}

void MixTowardColour(const PixWorld& world, const Pix& c, float t) {
  const float ca = Unit(c.alpha);
  ForEachPixel(world, [&](Pix& p, long, long) {
    const float pa = Unit(p.alpha);
    const float n = pa + (ca - pa) * t;
    // With a resulting alpha of 0 there is nothing to divide by, so the colours stay and just the
    // alpha is written. Opaque black mixed halfway toward white of alpha 0.5 gets alpha 0.75 and
    // colour 0.25 / 0.75, a third.
    if (n != 0.0f) {
      auto mix = [&](auto pc, auto cc) {
        const float pp = Unit(pc) * pa;
        return Store((pp + (Unit(cc) * ca - pp) * t) / n);
      };
      p.red = mix(p.red, c.red);
      p.green = mix(p.green, c.green);
      p.blue = mix(p.blue, c.blue);
    }
    p.alpha = Store(n);
  });
}

void DrawContrasting2PixelBox(const PixWorld& world, ShortPoint centre, unsigned size, const Pix32& colour,
                              const Pix32& alternate, unsigned threshold, bool half, float aspect) {
  const ImageView v = PixelsOf(world);
  if (!v.HasPixels()) return;
  auto toBuild = [](const Pix32& c) {
    Pix p;
    p.alpha = Store(float(c.alpha) * (1.0f / 255.0f));
    p.red = Store(float(c.red) * (1.0f / 255.0f));
    p.green = Store(float(c.green) * (1.0f / 255.0f));
    p.blue = Store(float(c.blue) * (1.0f / 255.0f));
    return p;
  };
  const Pix main = toBuild(colour), other = toBuild(alternate);
  const float limit = float(threshold) / 255.0f;
  const float mr = float(colour.red) / 255.0f, mg = float(colour.green) / 255.0f, mb = float(colour.blue) / 255.0f;
  const long h = centre.h, vc = centre.v;
  const long r = half ? long(size / 2) : long(size);
  // The extra 1 makes room for the outer of the two lines. Size 5, aspect 1 and centre column 20
  // give columns 14 to 26.
  const float reach = float(size) / aspect + 1.0f;
  const float leftF = float(h) - reach, rightF = float(h) + reach;
  // Far outside the image (or an aspect of 0) draws nothing rather than converting a huge value.
  if (!(leftF > -1e9f && rightF < 1e9f)) return;
  const long left = long(leftF), right = long(rightF);
  for (long y = vc - r - 1; y <= vc + r + 1; ++y) {
    if (y < 0 || y >= v.height) continue;
    Pix* row = v.PixelRow<Pix>(y);
    // The two top and two bottom rows are drawn across the full width; rows between them get two
    // pixels at either side, here 14, 15, 25 and 26.
    const bool edgeRow = y <= vc - r || y >= vc + r;
    for (long x = std::max(left, 0L); x <= right && x < v.width; ++x) {
      // Compares with the unclipped left and right, so a side outside the image is not redrawn at
      // its border.
      if (!edgeRow && x > left + 1 && x < right - 1) continue;
      Pix& p = row[x];
      const float d = std::fabs(mr - Unit(p.red)) + std::fabs(mg - Unit(p.green)) + std::fabs(mb - Unit(p.blue));
      // A difference equal to the threshold takes the alternate colour. Alpha plays no part in the
      // comparison.
      p = limit < d ? main : other;
    }
  }
}
