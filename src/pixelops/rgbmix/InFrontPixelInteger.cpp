/*
 * Composites a blended pixel over a bottom pixel in integer arithmetic for the 8-bit and 16-bit
 * builds. Composite settles transparent pixels first, then mixes directly over an opaque bottom,
 * and otherwise combines PlainComposite results for the blend and the plain top. With a pipeline
 * it computes table indices from the input colours instead of the already rounded composite, which
 * keeps two more bits in 8-bit builds. PerChannel is a separate route with an opacity for each
 * colour.
 */
#include "pixelops/rgbmix/InFrontPixel.h"

#if !defined(KRV_BUILD_FLOAT)

namespace InFrontPixel {

namespace {

// The colour index of the lookup tables for a value composited at table precision: four
// times the byte (8-bit) or the value shifted right by 2 (16-bit).
int64_t OpaqueIndex(int64_t bottom, int64_t p, int64_t at) {
  // Shifting by 6 instead of 8 keeps the factor of four: bottom 100, p 200 and at 128 give 400 +
  // 200 = 600. In 16 bits both shifts round down, so bottom 3 with p 0 at full weight comes to -1
  // and is raised to 0.
  if constexpr (kFull == 255) return 4 * bottom + (((p - bottom) * at) >> 6);
  else return std::max<int64_t>((bottom >> 2) + (((p - bottom) * at) >> 17), 0);
}

int64_t CompositeIndex(int64_t bottom, int64_t p, int64_t at, int64_t c, int64_t g) {
  const uint64_t sum = uint64_t(c * bottom + at * p);
  if constexpr (kFull == 255) {
    // 4 sum / g through the reciprocal 2^23 / g, with the remainder rounding it.
    const uint64_t q = (uint64_t(1) << 23) / uint64_t(g);
    // For sum 20000 and g 200, q is 41943 with remainder 8, and the result is 400; without the
    // remainder term it would be 399.
    return int64_t(((255 * ((uint64_t(1) << 23) - uint64_t(g) * q) + q * sum) & 0xFFFFFFFFu) >> 21);
  } else {
    return int64_t(sum / uint64_t(g)) >> 2;
  }
}

}  // namespace

// 32897 / 2^23 stands for 1 / 255: alphas 128 and 128 give 16129 / 255, cut to 63, and so 192.
int64_t ScreenedAlpha(int64_t at, int64_t ab) {
  if constexpr (kFull == 255) return 255 - (((255 - ab) * (255 - at) * 32897) >> 23);
  else return 32768 - (((32768 - ab) * (32768 - at)) >> 15);
}

Pix PlainComposite(const Pix& c, int64_t at, const Pix& bottom) {
  const int64_t ab = bottom.alpha;
  if (at <= 0) return bottom;
  Pix o;
  if (at >= kFull || ab == 0) {
    o = c;
    o.alpha = Store(at);
    return o;
  }
  if (ab == kFull) {
    for (int k = 0; k < kColours; ++k) ColourOf(o, k) = Store(Lerp(ColourOf(bottom, k), ColourOf(c, k), at, kShift));
    o.alpha = Store(ab);
    return o;
  }
  // The bottom keeps the weight the top leaves over. Since at is above 0 here, g cannot be zero in
  // the divisions below.
  const int64_t under = ((kFull - at) * ab) >> kShift, g = under + at;
  for (int k = 0; k < kColours; ++k) {
    const int64_t sum = under * ColourOf(bottom, k) + at * ColourOf(c, k);
    if constexpr (kFull == 255) ColourOf(o, k) = Store((sum * (65536 / g)) >> 16);
    else ColourOf(o, k) = Store(sum / g);
  }
  o.alpha = Store(g);
  return o;
}

void Composite(Pix& o, const Pix& blended, const Pix& top, const Pix& bottom, const ColourPipeline* pipe) {
  const int64_t at = top.alpha, ab = bottom.alpha;
  if (ab == 0) {
    o = top;
    return;
  }
  if (at == 0) {
    o = bottom;
    return;
  }
  const bool low = at <= kHalf;
  if (ab == kFull) {
    // The 8-bit mix divides by 256, so at alpha 255 white over black would come to 254; full
    // coverage therefore copies the blend.
    if (!pipe && at == kFull) {
      o = blended;
      return;
    }
    for (int k = 0; k < kColours; ++k) {
      const int64_t b = ColourOf(bottom, k), p = ColourOf(blended, k);
      const int64_t z = Lerp(b, p, at, kShift);
      if (!pipe) {
        ColourOf(o, k) = Store(z);
        continue;
      }
      const int64_t l = pipe->AtIndex(k, OpaqueIndex(b, p, at));
      // At low coverage the table's colour fades in from the plain mix: an 8-bit alpha of 64
      // weighs it 128 / 256, halfway.
      ColourOf(o, k) = Store(low ? z + ((2 * at * (l - z)) >> kShift) : l);
    }
    o.alpha = Store(kFull);
    return;
  }
  // The composite of the blend over the bottom, and where the top reaches beyond the
  // bottom's alpha the composite of the plain top, weighted by (at - ab) / at.
  Pix x = PlainComposite(blended, at, bottom);
  if (at >= kFull) x = blended;
  const bool topShows = at > ab;
  const Pix y = topShows ? PlainComposite(top, at, bottom) : bottom;
  // In 8 bits, at 200 over ab 100 gives 25600 / 200 = 128, halfway to the plain top.
  const int64_t w = topShows ? ((at - ab) << kShift) / at : 0;
  const int64_t under = ((kFull - at) * ab) >> kShift, g = under + at;
  for (int k = 0; k < kColours; ++k) {
    const int64_t xc = ColourOf(x, k), yc = ColourOf(y, k);
    if (!pipe) {
      ColourOf(o, k) = Store(topShows ? xc + ((w * (yc - xc)) >> kShift) : xc);
      continue;
    }
    const int64_t l = pipe->AtIndex(k, CompositeIndex(ColourOf(bottom, k), ColourOf(blended, k), at, under, g));
    int64_t colour = topShows ? l + ((w * (yc - l)) >> kShift) : l;
    // The adjusted and the unadjusted colour are both moved toward the plain top before the fade,
    // so the fade scales only the correction.
    if (low) {
      const int64_t xm = topShows ? xc + ((w * (yc - xc)) >> kShift) : xc;
      colour = xm + ((2 * at * (colour - xm)) >> kShift);
    }
    ColourOf(o, k) = Store(colour);
  }
  o.alpha = Store(at == kFull ? kFull : ScreenedAlpha(at, ab));
}

void PerChannel(Pix& o, const Pix& x, const Pix& t, const Pix& b, const int* opacity256, int alphaOpacity256,
                const ColourPipeline* pipe) {
  const int64_t ab = b.alpha, at = t.alpha;
  auto adjust = [pipe](int k, int64_t v) { return pipe ? pipe->Apply(k, v) : v; };
  for (int k = 0; k < kColours; ++k) {
    if (ab == 0) {
      ColourOf(o, k) = Store(adjust(k, ColourOf(t, k)));
    } else if (at == 0) {
      ColourOf(o, k) = ColourOf(b, k);
    } else {
      // Opacity 256 leaves the top's alpha unchanged as the weight. The two branches above ignore
      // the colour opacities.
      const int64_t w = (at * opacity256[k]) >> 8;
      const int64_t bc = ColourOf(b, k), xc = ColourOf(x, k);
      const int64_t m = adjust(k, w >= kFull ? xc : Lerp(bc, xc, w, kShift));
      const int64_t tc = adjust(k, ColourOf(t, k));
      ColourOf(o, k) = Store(ab == kFull ? m : Lerp(tc, m, ab, kShift));
    }
  }
  const int64_t screen = kFull - ((kFull - ab) * (kFull - at)) / kFull;
  // Alpha moves from the background's toward the screened one: ab 0, at 200 and alpha opacity 128
  // give 100, while opacity 0 keeps ab.
  o.alpha = Store(ab + (((screen - ab) * alphaOpacity256) >> 8));
}

}  // namespace InFrontPixel

#endif
