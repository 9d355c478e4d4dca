#pragma once

#include <algorithm>
#include <cstdint>

#include "image/BuildPixel.h"
#include "pixelops/composite/CompositeOver.h"
#include "pixelops/rgbmix/ColourPipeline.h"

// Laying a blended pixel in front of a bottom pixel: the blend takes the top's alpha as its
// weight, and where the top reaches beyond the bottom's alpha the plain top shows through.
// A colour pipeline, when given, corrects the composited colour; at low top alpha the
// correction fades in. The float build works on fractions; the integer builds on channel
// values with alpha weights shifted by 8 (8-bit) or 15 (16-bit) bits.
namespace InFrontPixel {

using Channel = BuildTraits::Channel;
inline constexpr int kColours = 3;

inline Channel& ColourOf(Pix& p, int c) { return c == 0 ? p.red : (c == 1 ? p.green : p.blue); }
inline Channel ColourOf(const Pix& p, int c) { return c == 0 ? p.red : (c == 1 ? p.green : p.blue); }

#if defined(KRV_BUILD_FLOAT)

using Weight = float;
inline constexpr float kFull = 1.0f;

// The straight-alpha over of colour c with weight h onto d.
inline void PlainOver(Pix& d, const Pix& c, float h) {
  Pix top = c;
  top.alpha = h;
  CompositeOver::Pixel(top, d, h);
}

// Over an opaque bottom: the bottom mixed toward the blend by the fraction, through the pipeline.
inline void MixRGBOverOpaque(const ColourPipeline& pipe, const Pix& bottom, const Pix& blended, Pix& out,
                             float fraction) {
  for (int c = 0; c < kColours; ++c) {
    const float b = ColourOf(bottom, c), x = ColourOf(blended, c);
    ColourOf(out, c) = pipe.Apply(c, fraction == 1.0f ? x : b + (x - b) * fraction);
  }
}

// The blend in front of the bottom with the top's alpha; pipe may be null.
inline void Composite(Pix& o, const Pix& blended, const Pix& top, const Pix& bottom, const ColourPipeline* pipe) {
  const float at = top.alpha, ab = bottom.alpha;
  if (!(ab > 0.0f)) {
    o = top;
    return;
  }
  if (!(at > 0.0f)) {
    o = bottom;
    return;
  }
  if (ab >= 1.0f) {
    if (!pipe) {
      if (at >= 1.0f) {
        o = blended;
        return;
      }
      for (int c = 0; c < kColours; ++c)
        ColourOf(o, c) = ColourOf(bottom, c) + (ColourOf(blended, c) - ColourOf(bottom, c)) * at;
      o.alpha = 1.0f;
      return;
    }
    Pix q;
    MixRGBOverOpaque(*pipe, bottom, blended, q, at);
    for (int c = 0; c < kColours; ++c) {
      const float p = ColourOf(bottom, c) + (ColourOf(blended, c) - ColourOf(bottom, c)) * at;
      ColourOf(o, c) = at >= 0.5f ? ColourOf(q, c) : p + (ColourOf(q, c) - p) * 2.0f * at;
    }
    o.alpha = 1.0f;
    return;
  }
  Pix k = bottom, r = bottom;
  PlainOver(k, blended, at);
  const bool topShows = ab < at;
  if (topShows) PlainOver(r, top, at);
  const float s = topShows ? (at - ab) / at : 0.0f;
  for (int c = 0; c < kColours; ++c) {
    float kc = ColourOf(k, c);
    const float rc = ColourOf(r, c);
    if (!pipe) {
      ColourOf(o, c) = topShows ? kc + (rc - kc) * s : kc;
      continue;
    }
    float qc = pipe->Apply(c, kc);
    if (topShows) {
      qc += (rc - qc) * s;
      kc += (rc - kc) * s;
    }
    ColourOf(o, c) = at < 0.5f ? kc + (qc - kc) * 2.0f * at : qc;
  }
  o.alpha = at < 1.0f ? 1.0f - (1.0f - at) * (1.0f - ab) : 1.0f;
}

// Red, green and blue with their own opacities (0..256) and alpha with its own; the layer's
// colours show where the background is transparent.
inline void PerChannel(Pix& o, const Pix& x, const Pix& t, const Pix& b, const float* opacity256,
                       float alphaOpacity256, const ColourPipeline* pipe) {
  const float ab = b.alpha, at = t.alpha;
  auto adjust = [pipe](int c, float v) { return pipe ? pipe->Apply(c, v) : v; };
  for (int c = 0; c < kColours; ++c) {
    if (ab == 0.0f) {
      ColourOf(o, c) = adjust(c, ColourOf(t, c));
    } else if (at == 0.0f) {
      ColourOf(o, c) = ColourOf(b, c);
    } else {
      const float w = at * opacity256[c] / 256.0f;
      const float bc = ColourOf(b, c), xc = ColourOf(x, c);
      const float m = adjust(c, w == 1.0f ? xc : bc + (xc - bc) * w);
      const float tc = adjust(c, ColourOf(t, c));
      ColourOf(o, c) = ab == 1.0f ? m : tc + (m - tc) * ab;
    }
  }
  o.alpha = ab + (1.0f - (1.0f - ab) * (1.0f - at) - ab) * alphaOpacity256 / 256.0f;
}

#else

using Weight = int64_t;
inline constexpr int64_t kFull = BuildTraits::kWhiteLevel;
inline constexpr int kShift = BuildTraits::kAlphaShift;
inline constexpr int64_t kHalf = (kFull - 1) / 2;  // the last alpha of low coverage

inline Channel Store(int64_t v) { return Channel(std::clamp<int64_t>(v, 0, kFull)); }
inline int64_t Lerp(int64_t a, int64_t b, int64_t f, int k) { return a + ((f * (b - a)) >> k); }

// The plain composite of c's colour with alpha at over the bottom.
Pix PlainComposite(const Pix& c, int64_t at, const Pix& bottom);
// The alpha of a composite at top alpha at over bottom alpha ab (below full).
int64_t ScreenedAlpha(int64_t at, int64_t ab);
// The blend in front of the bottom with the top's alpha; pipe may be null.
void Composite(Pix& o, const Pix& blended, const Pix& top, const Pix& bottom, const ColourPipeline* pipe);
// Red, green and blue with their own opacities (0..256) and alpha with its own.
void PerChannel(Pix& o, const Pix& x, const Pix& t, const Pix& b, const int* opacity256, int alphaOpacity256,
                const ColourPipeline* pipe);

#endif

}  // namespace InFrontPixel
