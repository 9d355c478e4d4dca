/*
 * Composites each source pixel with the pixel held in a persistent buffer and writes the result to
 * both buffer and destination, so repeated renders build up a trail. RenderBlock selects the rows
 * and the transfer, TransferRow walks one row, and Under or Over computes the pixel. Weighting
 * supplies k, the buffer's alpha scaled by the opacity. Float and integer builds have separate
 * arithmetic with the same order of cases.
 */
#include "filters/time/timeblend/TimeBlendPass.h"

#include <algorithm>
#include <cmath>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace {

using timeblend::kCompositeOver;
using timeblend::kCompositeUnder;

#if defined(KRV_BUILD_FLOAT)
// k: the buffer's alpha times "Buffer Opacity". Each case in order, exact comparisons.
Pix Under(const Pix& s, const Pix& b, float k) {
  // Testing an empty source first keeps the divisor a above 0 in the general case. Where both
  // sides are empty, the buffer's colour stays with alpha 0.
  if (s.alpha == 0.0f) return Pix{{k, b.red, b.green, b.blue}};
  if (s.alpha == 1.0f || k == 0.0f) return s;
  if (k == 1.0f) {
    return Pix{{1.0f, b.red + (s.red - b.red) * s.alpha, b.green + (s.green - b.green) * s.alpha,
                b.blue + (s.blue - b.blue) * s.alpha}};
  }
  // u is the part of the buffer that shows through the source. Colours are not multiplied by
  // alpha, hence the division: with both alphas 0.5, u is 0.25 and a is 0.75, so source red 1 over
  // buffer red 0 gives 0.5 / 0.75, about 0.67.
  const float u = (1.0f - s.alpha) * k, a = s.alpha + u;
  return Pix{{a, (u * b.red + s.alpha * s.red) / a, (u * b.green + s.alpha * s.green) / a,
              (u * b.blue + s.alpha * s.blue) / a}};
}

Pix Over(const Pix& s, const Pix& b, float k) {
  // Tested first, so that a is at least k and above 0 in the division below. Unlike Under, an
  // empty buffer leaves an empty source's colour as it is.
  if (k == 0.0f) return s;
  if (k == 1.0f) return Pix{{1.0f, b.red, b.green, b.blue}};
  if (s.alpha == 0.0f) return Pix{{k, b.red, b.green, b.blue}};
  if (s.alpha == 1.0f) {
    return Pix{{1.0f, s.red + (b.red - s.red) * k, s.green + (b.green - s.green) * k, s.blue + (b.blue - s.blue) * k}};
  }
  const float u = (1.0f - k) * s.alpha, a = k + u;
  return Pix{{a, (u * s.red + k * b.red) / a, (u * s.green + k * b.green) / a, (u * s.blue + k * b.blue) / a}};
}

struct Weighting {
  float opacity;
  explicit Weighting(float p) : opacity(p) {}
  float K(const Pix& b) const { return opacity * b.alpha; }
};
#else
// The same cases on the build's integer channels, full scale F: the weight is the whole
// number nearest p x F, k = b.A x weight / F, and 1 is F. Sums in 64 bits; each quotient is
// rounded to the nearest whole number (halves away from 0), so that a trail blended frame after
// frame does not drift the way truncated quotients would.
constexpr int64_t kFull = kBuildWhiteLevel;
using Channel = BuildTraits::Channel;

// Needs a positive d. Negative numerators come from the colour differences below and are rounded
// by magnitude: 5 / 2 gives 3 and -5 / 2 gives -3.
int64_t Div(int64_t n, int64_t d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

// Limiting before the cast keeps an out-of-range sum from changing its value in the conversion.
Channel Put(int64_t v) { return Channel(std::clamp<int64_t>(v, 0, kFull)); }

Pix Make(int64_t a, int64_t r, int64_t g, int64_t b) {
  Pix p;
  p.alpha = Put(a);
  p.red = Put(r);
  p.green = Put(g);
  p.blue = Put(b);
  return p;
}

Pix Under(const Pix& s, const Pix& b, int64_t k) {
  const int64_t sa = s.alpha;
  if (sa == 0) return Make(k, b.red, b.green, b.blue);
  if (sa == kFull || k == 0) return s;
  if (k == kFull) {
    auto c = [sa](int64_t sc, int64_t bc) { return bc + Div((sc - bc) * sa, kFull); };
    return Make(kFull, c(s.red, b.red), c(s.green, b.green), c(s.blue, b.blue));
  }
  // For a full scale of 255 with sa and k both 128, u is 127 x 128 / 255, rounded to 64, and a is
  // 192. Source red 255 over buffer red 0 then gives 128 x 255 / 192 = 170.
  const int64_t u = Div((kFull - sa) * k, kFull), a = sa + u;
  auto c = [u, sa, a](int64_t sc, int64_t bc) { return Div(u * bc + sa * sc, a); };
  return Make(a, c(s.red, b.red), c(s.green, b.green), c(s.blue, b.blue));
}

Pix Over(const Pix& s, const Pix& b, int64_t k) {
  const int64_t sa = s.alpha;
  if (k == 0) return s;
  if (k == kFull) return Make(kFull, b.red, b.green, b.blue);
  if (sa == 0) return Make(k, b.red, b.green, b.blue);
  if (sa == kFull) {
    auto c = [k](int64_t sc, int64_t bc) { return sc + Div((bc - sc) * k, kFull); };
    return Make(kFull, c(s.red, b.red), c(s.green, b.green), c(s.blue, b.blue));
  }
  // The roles are swapped against Under: the buffer counts in full with k, and the source fills
  // what k leaves open.
  const int64_t u = Div((kFull - k) * sa, kFull), a = k + u;
  auto c = [u, k, a](int64_t sc, int64_t bc) { return Div(u * sc + k * bc, a); };
  return Make(a, c(s.red, b.red), c(s.green, b.green), c(s.blue, b.blue));
}

struct Weighting {
  int64_t weight;
  // p is limited to 0 ... 1, so the product rounds within the channel's range.
  explicit Weighting(float p) : weight(int64_t(double(p) * double(kFull) + 0.5)) {}
  // For a full scale of 255 the default opacity 0.890625 becomes the weight 227. Under an empty
  // source a buffer alpha of 255 therefore falls to 227 in one render and to 202 in the next.
  int64_t K(const Pix& b) const { return Div(int64_t(b.alpha) * weight, kFull); }
};
#endif

template <int32_t kMode>
void TransferRow(const Pix* in, Pix* buffer, Pix* out, int32_t width, const Weighting& weighting) {
  for (int32_t x = 0; x < width; ++x) {
    // Both k and the result are taken from the buffer's old pixel, so they must be computed before
    // the buffer is overwritten. kMode is a template argument, which settles the choice at compile
    // time and not for each pixel.
    const Pix r = kMode == kCompositeUnder ? Under(in[x], buffer[x], weighting.K(buffer[x]))
                                           : Over(in[x], buffer[x], weighting.K(buffer[x]));
    buffer[x] = r;
    out[x] = r;
  }
}

}  // namespace

void TimeBlendPass::RenderBlock(ShortRect& block, int32_t) {
  const TimeBlendParams& p = *mParams;
  const int32_t mode = p.mTransferMode;
  // "Blend With Original" is not handled by this pass: it returns with buffer and destination
  // untouched, as it does without a buffer.
  if ((mode != kCompositeUnder && mode != kCompositeOver) || p.mBuffer == nullptr) return;
  const PixWorld& buffer = *p.mBuffer;
  // The three images may differ in size; rows, and below also widths, stop at the smallest, and
  // pixels beyond that stay as they were.
  const int32_t rows = int32_t(std::min({mDestination->GetHeight(), mSource->GetHeight(), buffer.GetHeight()}));
  const int32_t top = std::max<int32_t>(block.top, 0), bottom = std::min<int32_t>(block.bottom, rows);
  // The limit also replaces NaN, which the integer Weighting could not convert.
  const Weighting weighting(timeblend::LimitedOpacity(p.mBufferOpacity));
  for (int32_t y = top; y < bottom; ++y) {
    const PixLine in = mSource->Line(y), out = mDestination->Line(y), held = buffer.Line(y);
    if (in.pixels == nullptr || out.pixels == nullptr || held.pixels == nullptr) continue;
    const int32_t width = std::min({int32_t(out.width), int32_t(in.width), int32_t(held.width)});
    if (mode == kCompositeUnder) {
      TransferRow<kCompositeUnder>(in.pixels, held.pixels, out.pixels, width, weighting);
    } else {
      TransferRow<kCompositeOver>(in.pixels, held.pixels, out.pixels, width, weighting);
    }
  }
}
