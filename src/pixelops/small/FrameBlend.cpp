/*
 * Mixes two rows of pixels into one. The first routine derives a weight for each pixel from its
 * alpha through a lookup table; the second uses one weight for the whole row and writes full
 * alpha. Both build each result in a local pixel before storing it, so the output may overwrite an
 * input row in place.
 */
#include "pixelops/small/FrameBlend.h"

#include <algorithm>

namespace {

constexpr long kFull = BuildTraits::kWhiteLevel;
using Channel = PixelTraits<Pix>::Channel;

#if defined(KRV_BUILD_FLOAT)
using Weight = float;
// The weights must not sum to 0; the caller handles zero weights before it gets here.
Channel WeightedAverage(Channel a, Channel b, Weight wa, Weight wb) { return (wa * a + wb * b) / (wa + wb); }
Channel LimitedAlpha(Weight w) { return std::min(w, 1.0f); }
#else
using Weight = int64_t;
Channel WeightedAverage(Channel a, Channel b, Weight wa, Weight wb) {
  // Adding half the divisor rounds to nearest: 10 and 21 with weights 1 and 1 give 32 / 2 = 16.
  return Channel((wa * a + wb * b + (wa + wb) / 2) / (wa + wb));
}
Channel LimitedAlpha(Weight w) { return Channel(std::min<Weight>(w, kFull)); }
#endif

}  // namespace

void CompositeFrameBlendPixels(const Pix* first, const Pix* second, Pix* out, int count,
                               const AlphaLookupTable& firstTable, const AlphaLookupTable& secondTable) {
  for (int x = 0; x < count; ++x) {
    const Pix a = first[x], b = second[x];  // read before out (maybe an input) is written
    const Weight w1 = firstTable.Alpha(a.alpha), w2 = secondTable.Alpha(b.alpha);
    Pix o;
    // If both weights are 0, this branch gives the second colour with alpha 0.
    if (w1 == 0) {
      o = b;
      o.alpha = LimitedAlpha(w2);
    } else if (w2 == 0) {
      o = a;
      o.alpha = LimitedAlpha(w1);
    } else {
      // Only alpha is limited; the colours use the full weights. In 8 bits, weights 200 and 100
      // give alpha 255, and reds 90 and 30 average to 70.
      o.alpha = LimitedAlpha(w1 + w2);
      o.red = WeightedAverage(a.red, b.red, w1, w2);
      o.green = WeightedAverage(a.green, b.green, w1, w2);
      o.blue = WeightedAverage(a.blue, b.blue, w1, w2);
    }
    out[x] = o;
  }
}

void CompositeFrameBlendOpaquePixels(const Pix* first, const Pix* second, Pix* out, int count, uint32_t weight) {
#if defined(KRV_BUILD_FLOAT)
  const float w = float(weight);
#elif defined(KRV_BUILD_8BIT)
  // The cap equals 1 << shift, so the top weight gives exactly the first frame. From 10 towards
  // 20, weight 64 gives 10 + (640 >> 8) = 12.
  const int64_t w = std::min<uint32_t>(weight, 256), shift = 8;
#else
  const int64_t w = std::min<uint32_t>(weight, 32768), shift = 15;
#endif
  for (int x = 0; x < count; ++x) {
    const Pix a = first[x], b = second[x];
    Pix o;
    o.alpha = Channel(kFull);
    for (auto c : {&Pix::red, &Pix::green, &Pix::blue}) {
#if defined(KRV_BUILD_FLOAT)
      o.*c = b.*c + (a.*c - b.*c) * w;
#else
      o.*c = Channel(int64_t(b.*c) + (((int64_t(a.*c) - int64_t(b.*c)) * w) >> shift));
#endif
    }
    out[x] = o;
  }
}
