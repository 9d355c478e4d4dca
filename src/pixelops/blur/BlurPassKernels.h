#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include <emmintrin.h>

#include "image/ImageView.h"
#include "image/PixelTraits.h"
#include "pixelops/blur/BlurShape.h"
#include "pixelops/blur/FixedPoint.h"

// The row passes of the box and triangle blurs. A pass filters source rows first .. end-1
// along x with running sums (a constant cost per pixel whatever the radius) and writes the
// result transposed: pixel x of source row y lands in destination row x, column y. Samples
// outside a row repeat its first or last pixel; sums are of premultiplied values.
//
// Rows run in blocks of kBlock in lock step, so each step writes kBlock neighbouring pixels of
// one destination row instead of one pixel per row. The float passes carry their sums in
// double precision: single-precision running sums drift visibly along a 4K row.
//
// The work is clipped to the overlap: only source rows that have a destination column and
// only outputs that have a destination row are written, whatever the two sizes.
namespace BlurPasses {

inline constexpr int kBlock = 16;
// Radii beyond this cover any row the suite can hold; the clamp keeps the tap arithmetic
// in range for absurd inputs.
inline constexpr float kMaxRadius = 1.0e6f;

// Called for each source row before the block of rows that holds it is filtered.
using RowProgress = std::function<void(long row)>;

// r = R - f with R = ceil(r), 0 <= f < 1: the two outermost taps weigh 1 - f.
struct SplitRadius {
  long whole = 0;
  double fraction = 0.0;
};

inline SplitRadius Split(float r) {
  if (!(r > 0.0f)) return {};  // zero, negative and NaN radii filter nothing
  r = std::min(r, kMaxRadius);
  SplitRadius s;
  s.whole = static_cast<long>(std::ceil(r));
  s.fraction = static_cast<double>(s.whole) - static_cast<double>(r);
  return s;
}

template <typename P>
using ChannelOf = typename PixelTraits<P>::Channel;

// --- Float arithmetic ------------------------------------------------------------------

// Premultiplied samples in single precision, sums in double. Channel units are the
// pixel's own (white 1, 255 or 32768), so the integer builds run the same pass.
template <typename P>
struct FloatArith {
  struct Sample {
    float v[4];
  };
  struct Acc {
    double v[4];
  };
  static constexpr double kWhite = double(PixelTraits<P>::kWhiteLevel);

  double fraction = 0.0;   // f
  double keep = 1.0;       // 1 - f
  double invNorm = 1.0;    // 1 / (sum of the weights)
  double threshold = 0.0;  // output alpha not above this is transparent

  static Sample Load(const P& p) {
    const float a = float(p.alpha);
    const float k = a * float(1.0 / kWhite);
    return Sample{{a, float(p.red) * k, float(p.green) * k, float(p.blue) * k}};
  }

  void BoxInit(Acc& sum, Acc& carry, const Sample& first, double weight) const {
    for (int c = 0; c < 4; ++c) {
      sum.v[c] = weight * first.v[c];
      carry.v[c] = first.v[c] * (2.0 * fraction - 1.0);
    }
  }
  void BoxStep(Acc& sum, Acc& carry, const Sample& in, const Sample& out) const {
    for (int c = 0; c < 4; ++c) {
      const double k = in.v[c], o = out.v[c];
      sum.v[c] += carry.v[c] + k * keep - o * fraction;
      carry.v[c] = k * fraction - o * keep;
    }
  }
  void TriInit(Acc& s1, Acc& s2, Acc& t, const Sample& first, long whole, double norm) const {
    for (int c = 0; c < 4; ++c) {
      s1.v[c] = double(whole + 1) * first.v[c];
      s2.v[c] = double(whole) * first.v[c];
      t.v[c] = norm * first.v[c];
    }
  }
  // S1 += K - M; S2 += M; T += S1 - S2 - f K + f O; then O leaves S2.
  void TriStep(Acc& s1, Acc& s2, Acc& t, const Sample& k, const Sample& m, const Sample& o) const {
    for (int c = 0; c < 4; ++c) {
      s1.v[c] += double(k.v[c]) - double(m.v[c]);
      s2.v[c] += m.v[c];
      t.v[c] += s1.v[c] - s2.v[c] - fraction * k.v[c] + fraction * o.v[c];
      s2.v[c] -= o.v[c];
    }
  }

  static ChannelOf<P> ToChannel(double v) {
    if constexpr (!PixelTraits<P>::kIsInteger) {
      return static_cast<float>(v);
    } else {
      if (!(v > 0.0)) return 0;
      if (v >= kWhite) return ChannelOf<P>(PixelTraits<P>::kWhiteLevel);
      return ChannelOf<P>(v + 0.5);
    }
  }

  void Store(const Acc& sum, const P&, P& out) const {
    const double a = sum.v[0] * invNorm;
    if (!(a > threshold)) {
      out = P{};
      return;
    }
    double k;
    // Full alpha, and alpha within the sums' rounding of it (closer than any float below
    // it), is written as full: an opaque neighbourhood stays exactly opaque.
    if (a >= kWhite * (1.0 - 1e-9)) {
      out.alpha = ToChannel(kWhite);
      k = invNorm;
    } else {
      out.alpha = ToChannel(a);
      k = kWhite / sum.v[0];
    }
    out.red = ToChannel(sum.v[1] * k);
    out.green = ToChannel(sum.v[2] * k);
    out.blue = ToChannel(sum.v[3] * k);
  }
};

// --- Integer arithmetic ------------------------------------------------------------------

// The integer builds' passes: premultiplication rounded per depth, the fraction as a 2.30
// number, normalisers as 2.30 fractions. kOpaque skips alpha: colours are summed as they are
// and alpha is written as full scale.
template <typename P, bool kOpaque>
struct IntArith {
  static_assert(PixelTraits<P>::kIsInteger);
  struct Sample {
    int32_t v[4];
  };
  struct Acc {
    int64_t v[4];
  };
  static constexpr int64_t kWhite = PixelTraits<P>::kWhiteLevel;

  int64_t fraction = 0;    // f in 2.30
  int64_t normaliser = 0;  // 1 / (sum of the weights) in 2.30, scaled by the white level
  int64_t mixToward = -1;  // >= 0: the radius in 16.16 of a sub-unit triangle (mix to source)

  static int32_t Premultiply(int32_t c, int32_t a) {
    if constexpr (kWhite == 255) {
      int32_t p = c * a + 128;
      return (p + (p >> 8)) >> 8;
    } else {
      return (c * a) >> 15;
    }
  }

  static Sample Load(const P& p) {
    if constexpr (kOpaque) {
      return Sample{{0, p.red, p.green, p.blue}};
    } else {
      const int32_t a = p.alpha;
      return Sample{{a, Premultiply(p.red, a), Premultiply(p.green, a), Premultiply(p.blue, a)}};
    }
  }

  int64_t MulF(int64_t x) const { return FixedPoint::FracMulRound(x, fraction); }

  void BoxInit(Acc& sum, Acc& carry, const Sample& first, long whole) const {
    for (int c = 0; c < 4; ++c) {
      const int64_t p = first.v[c], pf = MulF(p);
      sum.v[c] = p * (2 * whole + 1) - 2 * pf;
      carry.v[c] = 2 * pf - p;
    }
  }
  void BoxStep(Acc& sum, Acc& carry, const Sample& in, const Sample& out) const {
    for (int c = 0; c < 4; ++c) {
      const int64_t k = in.v[c], o = out.v[c];
      const int64_t kf = MulF(k), of = MulF(o);
      sum.v[c] += carry.v[c] + (k - kf) - of;
      carry.v[c] = kf - (o - of);
    }
  }
  void TriInit(Acc& s1, Acc& s2, Acc& t, const Sample& first, long whole) const {
    for (int c = 0; c < 4; ++c) {
      const int64_t p = first.v[c];
      s1.v[c] = p * (whole + 1);
      s2.v[c] = p * whole;
      t.v[c] = p * (whole + 1) * (whole + 1) - (2 * whole + 1) * MulF(p);
    }
  }
  void TriStep(Acc& s1, Acc& s2, Acc& t, const Sample& k, const Sample& m, const Sample& o) const {
    for (int c = 0; c < 4; ++c) {
      s1.v[c] += int64_t(k.v[c]) - m.v[c];
      s2.v[c] += m.v[c];
      t.v[c] += s1.v[c] - s2.v[c] - MulF(k.v[c]) + MulF(o.v[c]);
      s2.v[c] -= o.v[c];
    }
  }

  static ChannelOf<P> Clamp(int64_t v) { return ChannelOf<P>(std::clamp<int64_t>(v, 0, kWhite)); }

  void Store(const Acc& sum, const P& source, P& out) const {
    const int64_t half = FixedPoint::kFracOne >> 1;
    P blurred;
    if constexpr (kOpaque) {
      blurred.alpha = ChannelOf<P>(kWhite);
      blurred.red = Clamp((sum.v[1] * normaliser + half) >> 30);
      blurred.green = Clamp((sum.v[2] * normaliser + half) >> 30);
      blurred.blue = Clamp((sum.v[3] * normaliser + half) >> 30);
    } else {
      const int64_t a = (sum.v[0] * normaliser + half) >> 30;
      if (a <= 0) {
        blurred = P{};
      } else if (a >= kWhite) {
        blurred.alpha = ChannelOf<P>(kWhite);
        blurred.red = Clamp((sum.v[1] * normaliser + half) >> 30);
        blurred.green = Clamp((sum.v[2] * normaliser + half) >> 30);
        blurred.blue = Clamp((sum.v[3] * normaliser + half) >> 30);
      } else {
        blurred.alpha = ChannelOf<P>(a);
        // normaliser × white / alpha: a 2.30 fraction while it stays within 1, else 16.16.
        const int64_t combined = normaliser * FixedPoint::FixDiv(kWhite, a);  // 2.46
        if ((combined >> 16) <= FixedPoint::kFracOne) {
          const int64_t c30 = combined >> 16;
          blurred.red = Clamp((sum.v[1] * c30 + half) >> 30);
          blurred.green = Clamp((sum.v[2] * c30 + half) >> 30);
          blurred.blue = Clamp((sum.v[3] * c30 + half) >> 30);
        } else {
          const int64_t c16 = combined >> 30;
          const int64_t h16 = FixedPoint::kFixedOne >> 1;
          blurred.red = Clamp((sum.v[1] * c16 + h16) >> 16);
          blurred.green = Clamp((sum.v[2] * c16 + h16) >> 16);
          blurred.blue = Clamp((sum.v[3] * c16 + h16) >> 16);
        }
      }
    }
    if (mixToward < 0) {
      out = blurred;
      return;
    }
    auto mix = [&](int64_t s, int64_t b) { return Clamp(s + (((b - s) * mixToward) >> 16)); };
    out.alpha = kOpaque ? ChannelOf<P>(kWhite) : mix(source.alpha, blurred.alpha);
    out.red = mix(source.red, blurred.red);
    out.green = mix(source.green, blurred.green);
    out.blue = mix(source.blue, blurred.blue);
  }
};

// --- Drivers -----------------------------------------------------------------------------

// The rows and outputs of a pass that have somewhere to go.
struct PassRange {
  long first = 0, end = 0, outWidth = 0;
  bool Empty() const { return end <= first || outWidth <= 0; }
};

inline PassRange ClipPass(const ImageView& dst, const ImageView& src, long first, long end) {
  PassRange r;
  r.first = std::max(first, 0L);
  r.end = std::min({end, src.height, dst.width});
  r.outWidth = std::min(src.width, dst.height);
  return r;
}

// Writes the outputs of one step (kRows neighbouring pixels of one destination row). A
// pass writes every destination row once per block and reads none of them again, so whole
// aligned cache lines bypass the cache instead of being fetched first.
template <int kRows, typename P>
inline void WriteStep(P* dst, const P* values) {
  constexpr size_t kBytes = sizeof(P) * kRows;
  if constexpr (kBytes % 64 == 0) {
    if ((reinterpret_cast<uintptr_t>(dst) & 63) == 0) {
      auto* d = reinterpret_cast<__m128i*>(dst);
      const auto* v = reinterpret_cast<const __m128i*>(values);
      for (size_t i = 0; i < kBytes / 16; ++i) _mm_stream_si128(d + i, _mm_loadu_si128(v + i));
      return;
    }
  }
  std::memcpy(dst, values, kBytes);
}

// Premultiplies kRows source rows into the block scratch, interleaved: entry x × kRows + b.
template <int kRows, typename P, typename Arith>
void LoadBlock(const ImageView& src, long y0, std::vector<typename Arith::Sample>& scratch) {
  const long width = src.width;
  for (int b = 0; b < kRows; ++b) {
    const P* row = src.PixelRow<P>(y0 + b);
    auto* s = scratch.data() + b;
    for (long x = 0; x < width; ++x) s[x * kRows] = Arith::Load(row[x]);
  }
}

template <int kRows, typename P, typename Arith>
void BoxBlock(const ImageView& dst, const ImageView& src, long y0, long outWidth, const SplitRadius& radius,
              const Arith& arith, std::vector<typename Arith::Sample>& scratch) {
  using Sample = typename Arith::Sample;
  using Acc = typename Arith::Acc;
  LoadBlock<kRows, P, Arith>(src, y0, scratch);
  const long width = src.width, whole = radius.whole;
  const Sample* s = scratch.data();
  const P* rows[kRows];
  for (int b = 0; b < kRows; ++b) rows[b] = src.PixelRow<P>(y0 + b);
  Acc sum[kRows], carry[kRows];
  for (int b = 0; b < kRows; ++b) {
    if constexpr (std::is_same_v<Arith, FloatArith<P>>)
      arith.BoxInit(sum[b], carry[b], s[b], double(2 * whole + 1) - 2.0 * radius.fraction);
    else
      arith.BoxInit(sum[b], carry[b], s[b], whole);
  }
  for (long j = 0;; ++j) {
    const Sample* in = s + std::min(j, width - 1) * kRows;
    const Sample* out = s + std::max(0L, j - 2 * whole) * kRows;
    for (int b = 0; b < kRows; ++b) arith.BoxStep(sum[b], carry[b], in[b], out[b]);
    const long x = j - whole;
    if (x < 0) continue;
    alignas(64) P values[kRows];
    for (int b = 0; b < kRows; ++b) arith.Store(sum[b], rows[b][x], values[b]);
    WriteStep<kRows>(dst.PixelRow<P>(x) + y0, values);
    if (x + 1 >= outWidth) break;
  }
}

template <int kRows, typename P, typename Arith>
void TriangleBlock(const ImageView& dst, const ImageView& src, long y0, long outWidth, const SplitRadius& radius,
                   const Arith& arith, std::vector<typename Arith::Sample>& scratch) {
  using Sample = typename Arith::Sample;
  using Acc = typename Arith::Acc;
  LoadBlock<kRows, P, Arith>(src, y0, scratch);
  const long width = src.width, whole = radius.whole;
  const Sample* s = scratch.data();
  const P* rows[kRows];
  for (int b = 0; b < kRows; ++b) rows[b] = src.PixelRow<P>(y0 + b);
  Acc s1[kRows], s2[kRows], t[kRows];
  const double norm = double((whole + 1) * (whole + 1)) - double(2 * whole + 1) * radius.fraction;
  for (int b = 0; b < kRows; ++b) {
    if constexpr (std::is_same_v<Arith, FloatArith<P>>)
      arith.TriInit(s1[b], s2[b], t[b], s[b], whole, norm);
    else
      arith.TriInit(s1[b], s2[b], t[b], s[b], whole);
  }
  for (long j = 0;; ++j) {
    const Sample* k = s + std::min(j, width - 1) * kRows;
    const Sample* m = s + (j >= whole + 1 ? std::min(j - whole - 1, width - 1) : 0L) * kRows;
    const Sample* o = s + std::max(0L, j - 2 * whole - 1) * kRows;
    for (int b = 0; b < kRows; ++b) arith.TriStep(s1[b], s2[b], t[b], k[b], m[b], o[b]);
    const long x = j - whole;
    if (x < 0) continue;
    alignas(64) P values[kRows];
    for (int b = 0; b < kRows; ++b) arith.Store(t[b], rows[b][x], values[b]);
    WriteStep<kRows>(dst.PixelRow<P>(x) + y0, values);
    if (x + 1 >= outWidth) break;
  }
}

template <BlurShape kShape, typename P, typename Arith>
void RunPass(const ImageView& dst, const ImageView& src, long first, long end, const SplitRadius& radius,
             const Arith& arith, const RowProgress* progress) {
  const PassRange range = ClipPass(dst, src, first, end);
  if (range.Empty() || src.width <= 0) return;
  std::vector<typename Arith::Sample> scratch(static_cast<size_t>(src.width) * kBlock);
  auto block = [&](auto rowsTag, long y) {
    constexpr int kRows = decltype(rowsTag)::value;
    if (progress && *progress)
      for (long row = y; row < y + kRows; ++row) (*progress)(row);
    if constexpr (kShape == BlurShape::kBox)
      BoxBlock<kRows, P>(dst, src, y, range.outWidth, radius, arith, scratch);
    else
      TriangleBlock<kRows, P>(dst, src, y, range.outWidth, radius, arith, scratch);
  };
  long y = range.first;
  for (; y + kBlock <= range.end; y += kBlock) block(std::integral_constant<int, kBlock>{}, y);
  for (; y < range.end; ++y) block(std::integral_constant<int, 1>{}, y);
  _mm_sfence();  // the streamed lines are visible before the pass reports done
}

// --- The four passes ---------------------------------------------------------------------

template <typename P>
void BoxPassFloat(const ImageView& dst, const ImageView& src, float r, long first, long end,
                  const RowProgress* progress = nullptr) {
  const SplitRadius radius = Split(r);
  FloatArith<P> arith;
  arith.fraction = radius.fraction;
  arith.keep = 1.0 - radius.fraction;
  arith.invNorm = 1.0 / (double(2 * radius.whole + 1) - 2.0 * radius.fraction);
  // Not above zero, allowing for the rounding the running sums keep after a bright run.
  arith.threshold = 1e-9 * FloatArith<P>::kWhite;
  RunPass<BlurShape::kBox, P>(dst, src, first, end, radius, arith, progress);
}

template <typename P>
void TrianglePassFloat(const ImageView& dst, const ImageView& src, float r, long first, long end,
                       const RowProgress* progress = nullptr) {
  const SplitRadius radius = Split(r);
  FloatArith<P> arith;
  arith.fraction = radius.fraction;
  arith.keep = 1.0 - radius.fraction;
  const long w = radius.whole;
  arith.invNorm = 1.0 / (double((w + 1) * (w + 1)) - double(2 * w + 1) * radius.fraction);
  arith.threshold = 0.001 * FloatArith<P>::kWhite;
  RunPass<BlurShape::kTriangle, P>(dst, src, first, end, radius, arith, progress);
}

// Calls f with the integer arithmetic with or without alpha.
template <typename P, typename F>
void WithIntArith(bool opaque, F&& f) {
  if (opaque) {
    IntArith<P, true> arith;
    f(arith);
  } else {
    IntArith<P, false> arith;
    f(arith);
  }
}

template <typename P>
void BoxPassInt(const ImageView& dst, const ImageView& src, float r, long first, long end, bool opaque,
                const RowProgress* progress = nullptr) {
  const SplitRadius radius = Split(r);
  const int64_t white = PixelTraits<P>::kWhiteLevel;
  auto setup = [&](auto& arith) {
    arith.fraction = static_cast<int64_t>(radius.fraction * double(FixedPoint::kFracOne));  // truncated
    const int64_t whiteF = FixedPoint::FracMulRound(white, arith.fraction);
    arith.normaliser = FixedPoint::FracDiv(white, white * (2 * radius.whole + 1) - 2 * whiteF);
    RunPass<BlurShape::kBox, P>(dst, src, first, end, radius, arith, progress);
  };
  WithIntArith<P>(opaque, setup);
}

template <typename P>
void TrianglePassInt(const ImageView& dst, const ImageView& src, float r, long first, long end, bool opaque,
                     const RowProgress* progress = nullptr) {
  SplitRadius radius = Split(r);
  int64_t mix = -1;
  if (radius.whole == 1 && radius.fraction > 0.0) {
    // Below one: a radius-1 triangle mixed back toward the source by the radius.
    mix = static_cast<int64_t>(std::clamp(r, 0.0f, 1.0f) * 65536.0f);
    radius.fraction = 0.0;
  }
  const int64_t white = PixelTraits<P>::kWhiteLevel;
  auto setup = [&](auto& arith) {
    arith.fraction = std::llround(radius.fraction * double(FixedPoint::kFracOne));
    arith.mixToward = mix;
    const long w = radius.whole;
    const double norm = double((w + 1) * (w + 1)) - radius.fraction * double(2 * w + 1);
    arith.normaliser = FixedPoint::FracDiv(white, static_cast<int64_t>(std::ceil(norm * double(white))));
    RunPass<BlurShape::kTriangle, P>(dst, src, first, end, radius, arith, progress);
  };
  WithIntArith<P>(opaque, setup);
}

}  // namespace BlurPasses
