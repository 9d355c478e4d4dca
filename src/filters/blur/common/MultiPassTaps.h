// What the passes of the directional, zoom and spiral blurs share: reading weighted taps of the
// image a pass reads (bilinear or nearest, edges extended, colour weighted by alpha or straight),
// turning the sums into the build's pixel, the copy pass, the per-block jitter generator and
// the stop check every 16 rows. A tap that is not finite counts as the running-sum blurs count
// one: its lanes that are not finite as 0, the whole tap as transparent when its alpha is not.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include <smmintrin.h>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "image/PixelSampler.h"
#include "pixelops/blend/PixelTables.h"
#include "pixelops/channel/UprightRows.h"
#include "host/Host.h"

namespace blurfamily {

// How a pass reads its taps: bilinear (positions clamped to [0, size - 1.001]) or the nearest
// pixel (clamped to the image); colour weighted by alpha and divided out at the end
// (premultiplied), or every channel summed as it is (straight).
template <bool kBilinearTaps, bool kPremultipliedTaps>
struct TapSampling {
  static constexpr bool kBilinear = kBilinearTaps;
  static constexpr bool kPremultiplied = kPremultipliedTaps;
};

// Calls f with the TapSampling of the two switches, so the pixel loops are built per kind.
template <typename F>
void WithTapSampling(bool bilinear, bool premultiplied, F&& f) {
  if (bilinear) {
    if (premultiplied) f(TapSampling<true, true>{});
    else f(TapSampling<true, false>{});
  } else {
    if (premultiplied) f(TapSampling<false, true>{});
    else f(TapSampling<false, false>{});
  }
}

// The weighted sums of one output pixel, alpha first as in the pixels. The integer builds
// accumulate channel values and start at 0.5 so that the final truncation rounds.
struct TapSums {
  float v[4];
  static TapSums Start() {
    constexpr float s = BuildTraits::kIsInteger ? 0.5f : 0.0f;
    return {{s, s, s, s}};
  }
};

// A colour premultiplied by its alpha in the integer builds' arithmetic.
inline int PremultiplyChannel(int c, int alpha) {
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    const int x = c * alpha + 128;
    return (x + (x >> 8)) >> 8;
  } else {
    return (c * alpha) >> 15;
  }
}

// An integer build's sum truncated toward zero and limited to the channel range.
inline BuildTraits::Channel LimitedSum(float sum) {
  constexpr float white = float(kBuildWhiteLevel);
  if (!(sum > 0.0f)) return 0;
  return sum >= white ? BuildTraits::Channel(kBuildWhiteLevel) : BuildTraits::Channel(sum);
}

// Colour divided by alpha as the integer builds un-premultiply. A colour above its alpha (a
// gain above 1) is held at the alpha: the table and the reciprocal only serve colour <= alpha.
inline BuildTraits::Channel DivideByAlphaSum(int colour, int alpha) {
  colour = std::min(colour, alpha);
  if constexpr (BuildTraits::kWhiteLevel == 255) {
    return DivByByteTable[size_t(colour) << 8 | size_t(alpha)];
  } else {
    const uint32_t reciprocal = 0x80000000u / uint32_t(alpha);
    return BuildTraits::Channel((reciprocal * uint32_t(colour)) >> 16);
  }
}

// The image a pass reads, top row first, and its sampler.
class TapReader {
 public:
  explicit TapReader(const PixWorld& image)
      : mView(UprightPixels(image)),
        mSampler(mView.base, int32_t(mView.width), int32_t(mView.height), int32_t(mView.rowBytes)),
        mMaxX(float(mView.width) - 1.001f),
        mMaxY(float(mView.height) - 1.001f) {}

  bool Empty() const { return !mView.HasPixels(); }
  long Width() const { return mView.width; }
  long Height() const { return mView.height; }
  const Pix* Row(long y) const { return mView.PixelRow<const Pix>(y); }

  // Adds the tap at (x, y) in pixels of the image, weighted by w.
  template <typename S>
  void Add(float x, float y, float w, TapSums& sums) const {
    if constexpr (S::kBilinear) {
      x = Clamped(x, mMaxX);
      y = Clamped(y, mMaxY);
      if constexpr (BuildTraits::kIsInteger) {
        AddPixel<S>(S::kPremultiplied ? mSampler.Pixel(x, y) : mSampler.PixelNoAlphaPremult(x, y), w, sums);
      } else {
        AddBilinear<S>(x, y, w, sums);
      }
    } else {
      const long column = Nearest(x, mView.width), row = Nearest(y, mView.height);
      AddPixel<S>(Row(row)[column], w, sums);
    }
  }

 private:
  // Into [0, hi]; NaN reads 0.
  static float Clamped(float v, float hi) { return v > 0.0f ? (v < hi ? v : hi) : 0.0f; }
  static long Nearest(float v, long size) {
    const float rounded = v + 0.5f;
    if (!(rounded >= 1.0f)) return 0;
    return rounded >= float(size - 1) ? size - 1 : long(rounded);
  }

  template <typename S>
  static void AddPixel(const Pix& p, float w, TapSums& sums) {
    if constexpr (!BuildTraits::kIsInteger) {
      // Nearest reads weight colour by the pixel's own alpha.
      const __m128 v = Channels(p);
      const __m128 c = S::kPremultiplied ? _mm_mul_ps(v, _mm_blend_ps(_mm_shuffle_ps(v, v, 0), One(), 1)) : v;
      Accumulate(sums, _mm_mul_ps(_mm_set1_ps(w), AllFinite(c) ? c : FiniteSample(c)));
    } else if constexpr (S::kPremultiplied) {
      const int alpha = p.alpha;
      sums.v[0] += w * float(alpha);
      sums.v[1] += w * float(PremultiplyChannel(p.red, alpha));
      sums.v[2] += w * float(PremultiplyChannel(p.green, alpha));
      sums.v[3] += w * float(PremultiplyChannel(p.blue, alpha));
    } else {
      sums.v[0] += w * float(p.alpha);
      sums.v[1] += w * float(p.red);
      sums.v[2] += w * float(p.green);
      sums.v[3] += w * float(p.blue);
    }
  }

  // The float build's channels, alpha in lane 0.
  static __m128 Channels(const Pix& p) { return _mm_loadu_ps(reinterpret_cast<const float*>(&p)); }
  static __m128 One() { return _mm_set1_ps(1.0f); }
  static void Accumulate(TapSums& sums, __m128 add) { _mm_storeu_ps(sums.v, _mm_add_ps(_mm_loadu_ps(sums.v), add)); }

  // Whether every lane is finite (v - v is 0 for a finite v, NaN otherwise).
  static bool AllFinite(__m128 v) {
    const __m128 difference = _mm_sub_ps(v, v);
    return _mm_movemask_ps(_mm_cmpord_ps(difference, difference)) == 0xF;
  }
  // A sample as the running-sum blurs take one: a lane that is not finite enters the sums as 0,
  // and an alpha that is not finite makes the whole sample transparent. One such pixel would
  // otherwise turn every output whose taps reach it into NaN. Finite lanes keep their bits.
  static __m128 FiniteSample(__m128 v) {
    const __m128 difference = _mm_sub_ps(v, v);
    const __m128 finite = _mm_cmpord_ps(difference, difference);
    return _mm_and_ps(v, _mm_and_ps(finite, _mm_shuffle_ps(finite, finite, 0)));
  }

  // The float build's bilinear read, the sampler's arithmetic inlined: weights in 256ths of
  // the position in 256ths of a pixel; the premultiplied form adds the sample's alpha times its
  // un-premultiplied colour, which is its premultiplied sum.
  template <typename S>
  void AddBilinear(float x, float y, float w, TapSums& sums) const {
    const int32_t fixedX = int32_t(x * 256.0f), fixedY = int32_t(y * 256.0f);
    const long h0 = fixedX >> 8, v0 = fixedY >> 8;
    const int32_t fx = fixedX & 0xFF, fy = fixedY & 0xFF, d = (fx * fy) >> 8;
    // Past the last column or row the neighbour's weight is 0.
    const long h1 = std::min(h0 + 1, mView.width - 1), v1 = std::min(v0 + 1, mView.height - 1);
    const Pix* top = Row(v0);
    const Pix* bottom = Row(v1);
    const Pix* n[4] = {top + h0, top + h1, bottom + h0, bottom + h1};
    const int32_t weight[4] = {256 - fx - fy + d, fx - d, fy - d, d};
    auto mix = [&](bool clean) {
      __m128 sum = _mm_setzero_ps();
      for (int i = 0; i < 4; ++i) {
        __m128 v = Channels(*n[i]);
        // Alpha above 1 weights colour as 1.
        if constexpr (S::kPremultiplied) v = _mm_mul_ps(v, _mm_blend_ps(_mm_min_ps(_mm_shuffle_ps(v, v, 0), One()), One(), 1));
        if (clean) v = FiniteSample(v);
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(float(weight[i]) * 0.00390625f), v));
      }
      return sum;
    };
    __m128 sum = mix(false);
    // Only a neighbour that is not finite makes the mix so: it is mixed again without it.
    if (!AllFinite(sum)) sum = mix(true);
    // A sample of alpha below the smallest normal float is transparent.
    if constexpr (S::kPremultiplied) {
      if (!(_mm_cvtss_f32(sum) >= FLT_MIN)) return;
    }
    Accumulate(sums, _mm_mul_ps(_mm_set1_ps(w), sum));
  }

  ImageView mView;
  PixelSampler<Pix> mSampler;
  float mMaxX, mMaxY;
};

// The output pixel of a tap sum. Premultiplied: alpha limited to 1, colour divided by it,
// transparent below the smallest normal float (or 0 in the integer builds). Straight: alpha
// limited to 0..1 in the float build, colour unlimited; every channel limited in the integer
// builds.
template <bool kPremultiplied>
inline Pix FinishTaps(const TapSums& s) {
  Pix out;
  if constexpr (BuildTraits::kIsInteger) {
    const BuildTraits::Channel alpha = LimitedSum(s.v[0]);
    if constexpr (kPremultiplied) {
      if (alpha == 0) return Pix::Transparent;
      out.alpha = alpha;
      out.red = DivideByAlphaSum(LimitedSum(s.v[1]), alpha);
      out.green = DivideByAlphaSum(LimitedSum(s.v[2]), alpha);
      out.blue = DivideByAlphaSum(LimitedSum(s.v[3]), alpha);
    } else {
      out.alpha = alpha;
      out.red = LimitedSum(s.v[1]);
      out.green = LimitedSum(s.v[2]);
      out.blue = LimitedSum(s.v[3]);
    }
  } else {
    if constexpr (kPremultiplied) {
      const float k = std::min(s.v[0], 1.0f);
      if (!(k >= FLT_MIN)) return Pix::Transparent;
      const float inverse = 1.0f / k;
      out.alpha = k;
      out.red = s.v[1] * inverse;
      out.green = s.v[2] * inverse;
      out.blue = s.v[3] * inverse;
    } else {
      out.alpha = std::clamp(s.v[0], 0.0f, 1.0f);
      out.red = s.v[1];
      out.green = s.v[2];
      out.blue = s.v[3];
    }
  }
  return out;
}

// The copy pass of a step too small to blur: every channel times the pass gain; alpha limited
// to 0..1 and colour not limited in the float build, every channel rounded and limited in the
// integer builds.
inline void CopyRowWithGain(const Pix* in, Pix* out, long width, float g) {
  for (long x = 0; x < width; ++x) {
    const Pix p = in[x];
    if constexpr (BuildTraits::kIsInteger) {
      out[x].alpha = LimitedSum(float(p.alpha) * g + 0.5f);
      out[x].red = LimitedSum(float(p.red) * g + 0.5f);
      out[x].green = LimitedSum(float(p.green) * g + 0.5f);
      out[x].blue = LimitedSum(float(p.blue) * g + 0.5f);
    } else {
      out[x].alpha = std::min(std::max(g * p.alpha, 0.0f), 1.0f);
      out[x].red = p.red * g;
      out[x].green = p.green * g;
      out[x].blue = p.blue * g;
    }
  }
}

// The draft-quality jitter: a generator restarted for every block of rows, so the noise depends
// on how the rows are cut into blocks, not on timing. Each draw is in [0, 1].
class BlockJitter {
 public:
  float Next() {
    mState = mState * 1103515245u + 12345u;
    return float((mState >> 16) & 0x7FFF) * 3.0518509e-5f;
  }

 private:
  uint32_t mState = 1;
};

// A pass's stop check at the rows divisible by 16.
inline bool RowAsksToStop(Host* host, long row) {
  return row % 16 == 0 && host != nullptr && host->ProgressReport(0, 0, true);
}

// row(y) for the rows top..bottom-1 in order, asking the host at the rows divisible by 16; a
// stop leaves the remaining rows unwritten.
template <typename Row>
void ForEachRow(Host* host, long top, long bottom, Row&& row) {
  for (long y = top; y < bottom; ++y) {
    if (RowAsksToStop(host, y)) return;
    row(y);
  }
}

// The copy pass over the rows top..bottom-1 of `out` from the same rows of the image read.
inline void CopyRowsWithGain(Host* host, const TapReader& reader, const ImageView& out, long top, long bottom, float g) {
  const long width = std::min(out.width, reader.Width());
  ForEachRow(host, top, std::min(bottom, reader.Height()),
             [&](long y) { CopyRowWithGain(reader.Row(y), out.PixelRow<Pix>(y), width, g); });
}

// pixel(x, y) for every pixel of the rows top..bottom-1 and columns 0..width-1, the same stop
// checks as ForEachRow: the rows between two checks go in tiles of columns, so the taps of
// neighbouring rows (a turned or scaled copy of the row) stay in the cache.
template <typename Pixel>
void ForEachPixelInTiles(Host* host, long top, long bottom, long width, Pixel&& pixel) {
  constexpr long kTileColumns = 64;
  for (long stripe = top; stripe < bottom;) {
    if (RowAsksToStop(host, stripe)) return;
    const long end = std::min(bottom, (stripe / 16 + 1) * 16);
    for (long left = 0; left < width; left += kTileColumns) {
      const long right = std::min(width, left + kTileColumns);
      for (long y = stripe; y < end; ++y)
        for (long x = left; x < right; ++x) pixel(x, y);
    }
    stripe = end;
  }
}

}  // namespace blurfamily
