#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include <immintrin.h>

#include <atomic>

#include "image/ImageView.h"
#include "image/PixelTraits.h"
#include "pixelops/blur/BlurShape.h"
#include "pixelops/blur/BlurFixed.h"
#include "platform/cpu/CpuFeatures.h"

// Kernels that hold a whole pixel's four double sums in one 256-bit register. Without FMA:
// each lane rounds exactly as the two-channel SSE steps do, so either route gives the same
// pixels.
#define KRV_BLUR_AVX2 __attribute__((target("avx2")))

// The row passes of the box and triangle blurs. A pass filters source rows first .. end-1
// along x with running sums (a constant cost per pixel whatever the radius) and writes the
// result transposed: pixel x of source row y lands in destination row x, column y. Samples
// outside a row repeat its first or last pixel; sums are of premultiplied values, a float
// sample that is not finite counting as 0.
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

// Whether the 256-bit kernels may run (the processor has AVX2 and no test has turned them off).
inline std::atomic<bool> gWideAllowed{true};
inline bool UseWideKernels() { return CpuHasAvx2() && gWideAllowed.load(std::memory_order_relaxed); }
inline void AllowWideVectorsForTesting(bool allowed) { gWideAllowed = allowed; }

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

// Alpha and red alone, in the float arithmetic's units: the image between two stages that sum
// nothing else.
struct PixAlphaRed {
  float alpha, red;
};

// Premultiplied samples in single precision, sums in double. Channel units are the
// pixel's own (white 1, 255 or 32768), so the integer builds run the same pass. With kLanes 2
// only alpha and red are summed, for a caller that takes green and blue from elsewhere: they
// come out 0, and alpha and red are those of the four-channel arithmetic (the lanes never mix).
template <typename P, int kLanes = 4>
struct FloatArith {
  static_assert(kLanes == 4 || kLanes == 2);
  using Pixel = P;
  static constexpr int kSummedLanes = kLanes;
  struct alignas(16) Sample {
    float v[4];
  };
  struct alignas(32) Acc {
    double v[4];
  };
  static constexpr double kWhite = double(PixelTraits<P>::kWhiteLevel);

  // Channels 0-1 and 2-3 of a sample or a sum as pairs of doubles: the steps run two
  // channels per instruction, each lane rounding exactly as the one-channel arithmetic would.
  struct Pairs {
    __m128d lo, hi;
  };
  static Pairs Widen(const Sample& s) {
    const __m128 v = _mm_load_ps(s.v);
    return {_mm_cvtps_pd(v), _mm_cvtps_pd(_mm_movehl_ps(v, v))};
  }
  static Pairs Get(const Acc& a) { return {_mm_load_pd(a.v), _mm_load_pd(a.v + 2)}; }
  static void Put(Acc& a, const Pairs& p) {
    _mm_store_pd(a.v, p.lo);
    _mm_store_pd(a.v + 2, p.hi);
  }

  double fraction = 0.0;   // f
  double keep = 1.0;       // 1 - f
  double invNorm = 1.0;    // 1 / (sum of the weights)
  double threshold = 0.0;  // output alpha not above this is transparent

  static Sample Load(const P& p) {
    if constexpr (!PixelTraits<P>::kIsInteger) {
      Sample s;
      _mm_store_ps(s.v, FiniteOrZero(Premultiply(_mm_loadu_ps(&p.alpha))));
      return s;
    } else {
      const float a = float(p.alpha);
      const float k = a * float(1.0 / kWhite);
      return Sample{{a, float(p.red) * k, float(p.green) * k, float(p.blue) * k}};
    }
  }
  // A pixel of alpha and red alone, as Load makes the same two lanes of a whole pixel; green
  // and blue are 0.
  static Sample Load(const PixAlphaRed& p) {
    Sample s;
    _mm_store_ps(s.v, FiniteOrZero(Premultiply(_mm_setr_ps(p.alpha, p.red, 0.0f, 0.0f))));
    return s;
  }
  // A premultiplied sample that is not a number or is infinite (a NaN or infinite channel, an
  // infinite alpha) enters the sums as 0: a running sum never loses it again, so one such
  // pixel would spread over the rest of its line and, through the next pass, the frame.
  // Finite lanes keep their bits. (v - v is 0 for a finite v, NaN otherwise.)
  static __m128 FiniteOrZero(__m128 v) {
    const __m128 difference = _mm_sub_ps(v, v);
    return _mm_and_ps(v, _mm_cmpord_ps(difference, difference));
  }
  // Alpha, and each colour × alpha / white, in single precision (lane 0 is alpha).
  static __m128 Premultiply(__m128 v) {
    const __m128 k = _mm_mul_ps(_mm_shuffle_ps(v, v, 0), _mm_set1_ps(float(1.0 / kWhite)));
    return _mm_blend_ps(_mm_mul_ps(v, k), v, 1);
  }

  void BoxInit(Acc& sum, Acc& carry, const Sample& first, double weight) const {
    for (int c = 0; c < 4; ++c) {
      sum.v[c] = weight * first.v[c];
      carry.v[c] = first.v[c] * (2.0 * fraction - 1.0);
    }
  }
  // sum += carry + K (1 - f) - O f; carry = K f - O (1 - f).
  void BoxStep(Acc& sum, Acc& carry, const Sample& in, const Sample& out) const {
    const __m128d keepPair = _mm_set1_pd(keep), fractionPair = _mm_set1_pd(fraction);
    const Pairs k = Widen(in), o = Widen(out), c = Get(carry);
    Pairs s = Get(sum);
    auto step = [&](__m128d& sumPair, __m128d carryPair, __m128d kPair, __m128d oPair) {
      sumPair = _mm_add_pd(sumPair, _mm_sub_pd(_mm_add_pd(carryPair, _mm_mul_pd(kPair, keepPair)),
                                               _mm_mul_pd(oPair, fractionPair)));
      return _mm_sub_pd(_mm_mul_pd(kPair, fractionPair), _mm_mul_pd(oPair, keepPair));
    };
    if constexpr (kLanes == 2) {
      const __m128d next = step(s.lo, c.lo, k.lo, o.lo);
      _mm_store_pd(sum.v, s.lo);
      _mm_store_pd(carry.v, next);
    } else {
      const Pairs next{step(s.lo, c.lo, k.lo, o.lo), step(s.hi, c.hi, k.hi, o.hi)};
      Put(sum, s);
      Put(carry, next);
    }
  }
  // The box step on all four channels at once, the same operations lane by lane.
  KRV_BLUR_AVX2 void BoxStepWide(__m256d& sum, __m256d& carry, const Sample& in, const Sample& out) const {
    const __m256d keepAll = _mm256_set1_pd(keep), fractionAll = _mm256_set1_pd(fraction);
    const __m256d k = _mm256_cvtps_pd(_mm_load_ps(in.v)), o = _mm256_cvtps_pd(_mm_load_ps(out.v));
    sum = _mm256_add_pd(sum, _mm256_sub_pd(_mm256_add_pd(carry, _mm256_mul_pd(k, keepAll)),
                                           _mm256_mul_pd(o, fractionAll)));
    carry = _mm256_sub_pd(_mm256_mul_pd(k, fractionAll), _mm256_mul_pd(o, keepAll));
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
    const __m128d f = _mm_set1_pd(fraction);
    const Pairs kp = Widen(k), mp = Widen(m), op = Widen(o);
    Pairs a = Get(s1), b = Get(s2), c = Get(t);
    auto step = [&](__m128d& p1, __m128d& p2, __m128d& pt, __m128d kk, __m128d mm, __m128d oo) {
      p1 = _mm_add_pd(p1, _mm_sub_pd(kk, mm));
      p2 = _mm_add_pd(p2, mm);
      pt = _mm_add_pd(pt, _mm_add_pd(_mm_sub_pd(_mm_sub_pd(p1, p2), _mm_mul_pd(f, kk)), _mm_mul_pd(f, oo)));
      p2 = _mm_sub_pd(p2, oo);
    };
    step(a.lo, b.lo, c.lo, kp.lo, mp.lo, op.lo);
    if constexpr (kLanes == 2) {
      _mm_store_pd(s1.v, a.lo);
      _mm_store_pd(s2.v, b.lo);
      _mm_store_pd(t.v, c.lo);
      return;
    }
    step(a.hi, b.hi, c.hi, kp.hi, mp.hi, op.hi);
    Put(s1, a);
    Put(s2, b);
    Put(t, c);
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

  // The float pixel Store writes, as four lanes (alpha first): the same operations, a
  // division only where alpha is partial. Alpha above full is written as full with the
  // colours over the weights; an opaque neighbourhood whose sums round a little below full
  // still gives full alpha, being closer to it than any float below.
  __m128 StoreLanes(const Acc& sum) const {
    const double a = sum.v[0] * invNorm;
    if (!(a > threshold)) return _mm_setzero_ps();
    const bool full = a > kWhite;
    const __m128d k = _mm_set1_pd(full ? invNorm : kWhite / sum.v[0]);
    const Pairs s = Get(sum);
    const __m128 hi = kLanes == 2 ? _mm_setzero_ps() : _mm_cvtpd_ps(_mm_mul_pd(s.hi, k));
    const __m128 colours = _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(s.lo, k)), hi);
    return _mm_blend_ps(colours, _mm_set_ss(float(full ? kWhite : a)), 1);
  }
  // StoreLanes on a sum held in a register.
  KRV_BLUR_AVX2 __m128 StoreLanesWide(__m256d sum) const {
    const double alphaSum = _mm256_cvtsd_f64(sum);
    const double a = alphaSum * invNorm;
    if (!(a > threshold)) return _mm_setzero_ps();
    const bool full = a > kWhite;
    const __m128 colours = _mm256_cvtpd_ps(_mm256_mul_pd(sum, _mm256_set1_pd(full ? invNorm : kWhite / alphaSum)));
    return _mm_blend_ps(colours, _mm_set_ss(float(full ? kWhite : a)), 1);
  }
  // What StoreLanes works out from the alpha sums of four pixels, without branches: which are
  // kept (alpha above the threshold), the factor of their colour sums, their stored alphas (0
  // where not kept).
  struct FourAlphas {
    __m256d kept, scale;
    __m128 alpha;
  };
  KRV_BLUR_AVX2 FourAlphas AlphasOf4(__m256d alphaSum) const {
    const __m256d norm = _mm256_set1_pd(invNorm), white = _mm256_set1_pd(kWhite);
    const __m256d a = _mm256_mul_pd(alphaSum, norm);
    const __m256d kept = _mm256_cmp_pd(a, _mm256_set1_pd(threshold), _CMP_GT_OQ);
    const __m256d full = _mm256_cmp_pd(a, white, _CMP_GT_OQ);
    return {kept, _mm256_blendv_pd(_mm256_div_pd(white, alphaSum), norm, full),
            _mm256_cvtpd_ps(_mm256_and_pd(_mm256_blendv_pd(a, white, full), kept))};
  }
  // The triangle step of two lines of two-lane sums at once, each half of the registers a
  // line's alpha and red: the same operations lane by lane as TriStep.
  KRV_BLUR_AVX2 void TriStepPairs(__m256d& s1, __m256d& s2, __m256d& t, __m256d k, __m256d m, __m256d o) const {
    const __m256d f = _mm256_set1_pd(fraction);
    s1 = _mm256_add_pd(s1, _mm256_sub_pd(k, m));
    s2 = _mm256_add_pd(s2, m);
    t = _mm256_add_pd(t, _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(s1, s2), _mm256_mul_pd(f, k)), _mm256_mul_pd(f, o)));
    s2 = _mm256_sub_pd(s2, o);
  }
  // StoredSample of four lines of two-lane sums (alpha and red, lines 0 1 | 2 3 in the two
  // registers) without branches: lane by lane the operations of StoreLanes and Premultiply,
  // one division for the four, the unsummed lanes 0.
  KRV_BLUR_AVX2 void StoredSamplesOfPairs(__m256d lines01, __m256d lines23, Sample* const out[4], long x) const {
    static_assert(kLanes == 2);
    // Lines in the order 0 1 2 3.
    const __m256d alphaSum = _mm256_permute4x64_pd(_mm256_unpacklo_pd(lines01, lines23), 0xD8);
    const __m256d redSum = _mm256_permute4x64_pd(_mm256_unpackhi_pd(lines01, lines23), 0xD8);
    const FourAlphas four = AlphasOf4(alphaSum);
    const __m128 red = _mm256_cvtpd_ps(_mm256_and_pd(_mm256_mul_pd(redSum, four.scale), four.kept));
    const __m128 premultiplied = _mm_mul_ps(red, _mm_mul_ps(four.alpha, _mm_set1_ps(float(1.0 / kWhite))));
    const __m128 zero = _mm_setzero_ps();
    const __m128 lines01Out = _mm_unpacklo_ps(four.alpha, premultiplied);
    const __m128 lines23Out = _mm_unpackhi_ps(four.alpha, premultiplied);
    _mm_store_ps(out[0][x].v, _mm_movelh_ps(lines01Out, zero));
    _mm_store_ps(out[1][x].v, _mm_movehl_ps(zero, lines01Out));
    _mm_store_ps(out[2][x].v, _mm_movelh_ps(lines23Out, zero));
    _mm_store_ps(out[3][x].v, _mm_movehl_ps(zero, lines23Out));
  }
  // StoreLanesWide on four sums at once, without branches (a stray guess about a sum's alpha
  // costs more than the pixel): lane by lane the same operations, one division for the four.
  // A sum left out is made 0 by a mask after its product, as the zeros StoreLanesWide returns.
  // kPremultiplied: the pixels premultiplied as Premultiply does (the colours times alpha / white).
  template <bool kPremultiplied = false>
  KRV_BLUR_AVX2 void StoreLanes4(const __m256d sum[4], __m128 out[4]) const {
    static_assert(kLanes == 4);
    const __m256d alphaSum = _mm256_permute2f128_pd(_mm256_unpacklo_pd(sum[0], sum[1]),
                                                    _mm256_unpacklo_pd(sum[2], sum[3]), 0x20);
    const FourAlphas four = AlphasOf4(alphaSum);
    const __m128 factor =
        kPremultiplied ? _mm_mul_ps(four.alpha, _mm_set1_ps(float(1.0 / kWhite))) : _mm_set1_ps(1.0f);
    out[0] = LaneOf4<0, kPremultiplied>(sum[0], four, factor);
    out[1] = LaneOf4<1, kPremultiplied>(sum[1], four, factor);
    out[2] = LaneOf4<2, kPremultiplied>(sum[2], four, factor);
    out[3] = LaneOf4<3, kPremultiplied>(sum[3], four, factor);
  }
  // Pixel kLane of StoreLanes4, from its sum and lane kLane of the four alphas' values and
  // premultiplying factors.
  template <int kLane, bool kPremultiplied>
  KRV_BLUR_AVX2 static __m128 LaneOf4(__m256d sum, const FourAlphas& four, __m128 factor) {
    constexpr int kSpread = kLane * 0x55;
    const __m256d product = _mm256_and_pd(_mm256_mul_pd(sum, _mm256_permute4x64_pd(four.scale, kSpread)),
                                          _mm256_permute4x64_pd(four.kept, kSpread));
    __m128 colours = _mm256_cvtpd_ps(product);
    if constexpr (kPremultiplied) colours = _mm_mul_ps(colours, _mm_permute_ps(factor, kSpread));
    return _mm_blend_ps(colours, _mm_permute_ps(four.alpha, kSpread), 1);
  }
  // Store then Load in one: the premultiplied sample of the stored pixel, for a pass whose
  // result the next pass reads at once (float pixels only, which Store does not round).
  Sample StoredSample(const Acc& sum) const {
    static_assert(!PixelTraits<P>::kIsInteger);
    Sample s;
    _mm_store_ps(s.v, Premultiply(StoreLanes(sum)));
    return s;
  }

  void Store(const Acc& sum, const P&, P& out) const {
    if constexpr (!PixelTraits<P>::kIsInteger) {
      _mm_storeu_ps(&out.alpha, StoreLanes(sum));
      return;
    }
    const double a = sum.v[0] * invNorm;
    if (!(a > threshold)) {
      out = P{};
      return;
    }
    double k;
    // Alpha above full is written as full; just below it, it rounds to full.
    if (a > kWhite) {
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

// Whether a pass's arithmetic is the float one (of either lane count).
template <typename Arith>
inline constexpr bool kIsFloatArith = false;
template <typename P, int kLanes>
inline constexpr bool kIsFloatArith<FloatArith<P, kLanes>> = true;

// --- Integer arithmetic ------------------------------------------------------------------

// The integer builds' passes: premultiplication rounded per depth, the fraction as a 2.30
// number, normalisers as 2.30 fractions. kOpaque skips alpha: colours are summed as they are
// and alpha is written as full scale.
template <typename P, bool kOpaque>
struct IntArith {
  static_assert(PixelTraits<P>::kIsInteger);
  using Pixel = P;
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

  int64_t MulF(int64_t x) const { return BlurFixed::FracMulRound(x, fraction); }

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
    const int64_t half = BlurFixed::kFracOne >> 1;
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
        const int64_t combined = normaliser * BlurFixed::FixDiv(kWhite, a);  // 2.46
        if ((combined >> 16) <= BlurFixed::kFracOne) {
          const int64_t c30 = combined >> 16;
          blurred.red = Clamp((sum.v[1] * c30 + half) >> 30);
          blurred.green = Clamp((sum.v[2] * c30 + half) >> 30);
          blurred.blue = Clamp((sum.v[3] * c30 + half) >> 30);
        } else {
          const int64_t c16 = combined >> 30;
          const int64_t h16 = BlurFixed::kFixedOne >> 1;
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

// --- Segments ----------------------------------------------------------------------------

// The outputs of a line are made in segments of a fixed length (or all at once). Each
// segment starts its running sums afresh at a virtual start: the line as if it began at
// sample p, everything before p repeating sample p. The window of the segment's first output
// lies wholly at or after p, so integer sums equal those of a start at sample 0 exactly and
// float sums within their rounding; and any worker that makes a segment makes it with the
// same operations, whatever else it makes.
inline long VirtualStart(long firstOutput, long whole) { return std::max(0L, firstOutput - whole - 1); }
inline constexpr long kMinSegment = 240;

// The samples step j of a line (width samples) reads after a virtual start p.
struct StepSamples {
  long in, middle, out;
};
template <BlurShape kShape>
inline StepSamples SamplesOfStep(long j, long p, long whole, long width) {
  StepSamples s;
  s.in = std::min(j, width - 1);
  if constexpr (kShape == BlurShape::kBox) {
    s.middle = 0;
    s.out = std::max(p, j - 2 * whole);
  } else {
    s.middle = j >= p + whole + 1 ? std::min(j - whole - 1, width - 1) : p;
    s.out = std::max(p, j - 2 * whole - 1);
  }
  return s;
}

// The running sums of one line: the box keeps (sum, carry), the triangle (S1, S2, T).
template <BlurShape kShape, typename Arith>
struct LineSums {
  typename Arith::Acc a, b, c;
};
template <typename Arith>
struct LineSums<BlurShape::kBox, Arith> {
  typename Arith::Acc a, b;  // a column of sums per output column stays small in cache
};

template <BlurShape kShape, typename P, typename Arith>
inline void InitSums(LineSums<kShape, Arith>& sums, const typename Arith::Sample& first, const SplitRadius& radius,
                     const Arith& arith) {
  const long whole = radius.whole;
  if constexpr (kShape == BlurShape::kBox) {
    if constexpr (kIsFloatArith<Arith>)
      arith.BoxInit(sums.a, sums.b, first, double(2 * whole + 1) - 2.0 * radius.fraction);
    else
      arith.BoxInit(sums.a, sums.b, first, whole);
  } else {
    if constexpr (kIsFloatArith<Arith>) {
      const double norm = double((whole + 1) * (whole + 1)) - double(2 * whole + 1) * radius.fraction;
      arith.TriInit(sums.a, sums.b, sums.c, first, whole, norm);
    } else {
      arith.TriInit(sums.a, sums.b, sums.c, first, whole);
    }
  }
}

template <BlurShape kShape, typename Arith>
inline void StepSums(LineSums<kShape, Arith>& sums, const typename Arith::Sample& in,
                     const typename Arith::Sample& middle, const typename Arith::Sample& out, const Arith& arith) {
  if constexpr (kShape == BlurShape::kBox)
    arith.BoxStep(sums.a, sums.b, in, out);
  else
    arith.TriStep(sums.a, sums.b, sums.c, in, middle, out);
}

template <BlurShape kShape, typename Arith>
inline const typename Arith::Acc& Result(const LineSums<kShape, Arith>& sums) {
  if constexpr (kShape == BlurShape::kBox)
    return sums.a;
  else
    return sums.c;
}

// Premultiplies samples first .. end-1 of kRows source rows into the block scratch,
// interleaved: entry x × kRows + b.
template <int kRows, typename P, typename Arith>
void LoadBlock(const ImageView& src, long y0, long first, long end, std::vector<typename Arith::Sample>& scratch) {
  for (int b = 0; b < kRows; ++b) {
    const P* row = src.PixelRow<P>(y0 + b);
    auto* s = scratch.data() + b;
    for (long x = first; x < end; ++x) s[x * kRows] = Arith::Load(row[x]);
  }
}

// Outputs first .. end-1 of kRows lines (source rows y0 ..), each written transposed.
template <BlurShape kShape, int kRows, typename P, typename Arith>
void SegmentBlock(const ImageView& dst, const ImageView& src, long y0, long first, long end,
                  const SplitRadius& radius, const Arith& arith, std::vector<typename Arith::Sample>& scratch) {
  using Sample = typename Arith::Sample;
  const long width = src.width, whole = radius.whole;
  const long p = VirtualStart(first, whole);
  LoadBlock<kRows, P, Arith>(src, y0, p, std::min(width, end + whole), scratch);
  const Sample* s = scratch.data();
  const P* rows[kRows];
  for (int b = 0; b < kRows; ++b) rows[b] = src.PixelRow<P>(y0 + b);
  LineSums<kShape, Arith> sums[kRows];
  for (int b = 0; b < kRows; ++b) InitSums<kShape, P>(sums[b], s[p * kRows + b], radius, arith);
  for (long j = p;; ++j) {
    const StepSamples at = SamplesOfStep<kShape>(j, p, whole, width);
    const Sample* in = s + at.in * kRows;
    const Sample* middle = s + at.middle * kRows;
    const Sample* out = s + at.out * kRows;
    for (int b = 0; b < kRows; ++b) StepSums(sums[b], in[b], middle[b], out[b], arith);
    const long x = j - whole;
    if (x < first) continue;
    alignas(64) P values[kRows];
    for (int b = 0; b < kRows; ++b) arith.Store(Result(sums[b]), rows[b][x], values[b]);
    WriteStep<kRows>(dst.PixelRow<P>(x) + y0, values);
    if (x + 1 >= end) break;
  }
}

// segment: outputs per segment of a line, 0 for the whole line in one.
template <BlurShape kShape, typename P, typename Arith>
void RunPass(const ImageView& dst, const ImageView& src, long first, long end, const SplitRadius& radius,
             const Arith& arith, const RowProgress* progress, long segment) {
  const PassRange range = ClipPass(dst, src, first, end);
  if (range.Empty() || src.width <= 0) return;
  std::vector<typename Arith::Sample> scratch(static_cast<size_t>(src.width) * kBlock);
  const long step = segment > 0 ? segment : range.outWidth;
  auto block = [&](auto rowsTag, long y) {
    constexpr int kRows = decltype(rowsTag)::value;
    if (progress && *progress)
      for (long row = y; row < y + kRows; ++row) (*progress)(row);
    for (long x = 0; x < range.outWidth; x += step)
      SegmentBlock<kShape, kRows, P>(dst, src, y, x, std::min(x + step, range.outWidth), radius, arith, scratch);
  };
  long y = range.first;
  for (; y + kBlock <= range.end; y += kBlock) block(std::integral_constant<int, kBlock>{}, y);
  for (; y < range.end; ++y) block(std::integral_constant<int, 1>{}, y);
  _mm_sfence();  // the streamed lines are visible before the pass reports done
}

// --- Arithmetic of a pass ----------------------------------------------------------------

// The split radius a pass runs with and its arithmetic, for either shape; the separate
// passes and the fused one build theirs here.
template <typename P, int kLanes = 4>
FloatArith<P, kLanes> FloatArithOf(BlurShape shape, const SplitRadius& radius) {
  FloatArith<P, kLanes> arith;
  arith.fraction = radius.fraction;
  arith.keep = 1.0 - radius.fraction;
  const long w = radius.whole;
  if (shape == BlurShape::kBox) {
    arith.invNorm = 1.0 / (double(2 * w + 1) - 2.0 * radius.fraction);
    // Not above zero, allowing for the rounding the running sums keep after a bright run:
    // a transparent stretch there would otherwise get alpha of about 1e-16 and colours of
    // that rounding noise over it, out of range.
    arith.threshold = 1e-9 * FloatArith<P, kLanes>::kWhite;
  } else {
    arith.invNorm = 1.0 / (double((w + 1) * (w + 1)) - double(2 * w + 1) * radius.fraction);
    arith.threshold = 0.001 * FloatArith<P, kLanes>::kWhite;
  }
  return arith;
}

// The integer arithmetic; a triangle below radius 1 runs as a radius-1 triangle mixed back
// toward the source by the radius, which changes the radius it runs with.
template <typename P, bool kOpaque>
IntArith<P, kOpaque> IntArithOf(BlurShape shape, float r, SplitRadius& radius) {
  IntArith<P, kOpaque> arith;
  const int64_t white = PixelTraits<P>::kWhiteLevel;
  if (shape == BlurShape::kBox) {
    arith.fraction = static_cast<int64_t>(radius.fraction * double(BlurFixed::kFracOne));  // truncated
    const int64_t whiteF = BlurFixed::FracMulRound(white, arith.fraction);
    arith.normaliser = BlurFixed::FracDiv(white, white * (2 * radius.whole + 1) - 2 * whiteF);
    return arith;
  }
  if (radius.whole == 1 && radius.fraction > 0.0) {
    arith.mixToward = static_cast<int64_t>(std::clamp(r, 0.0f, 1.0f) * 65536.0f);
    radius.fraction = 0.0;
  }
  arith.fraction = std::llround(radius.fraction * double(BlurFixed::kFracOne));
  const long w = radius.whole;
  const double norm = double((w + 1) * (w + 1)) - radius.fraction * double(2 * w + 1);
  arith.normaliser = BlurFixed::FracDiv(white, static_cast<int64_t>(std::ceil(norm * double(white))));
  return arith;
}

// Calls f with the integer arithmetic with or without alpha.
template <typename P, typename F>
void WithIntArith(bool opaque, F&& f) {
  if (opaque)
    f(std::true_type{});
  else
    f(std::false_type{});
}

// --- The four passes ---------------------------------------------------------------------

template <typename P>
void BoxPassFloat(const ImageView& dst, const ImageView& src, float r, long first, long end,
                  const RowProgress* progress = nullptr, long segment = 0) {
  const SplitRadius radius = Split(r);
  RunPass<BlurShape::kBox, P>(dst, src, first, end, radius, FloatArithOf<P>(BlurShape::kBox, radius), progress,
                              segment);
}

template <typename P>
void TrianglePassFloat(const ImageView& dst, const ImageView& src, float r, long first, long end,
                       const RowProgress* progress = nullptr, long segment = 0) {
  const SplitRadius radius = Split(r);
  RunPass<BlurShape::kTriangle, P>(dst, src, first, end, radius, FloatArithOf<P>(BlurShape::kTriangle, radius),
                                   progress, segment);
}

template <BlurShape kShape, typename P>
void ShapedPassInt(const ImageView& dst, const ImageView& src, float r, long first, long end, bool opaque,
                   const RowProgress* progress, long segment) {
  WithIntArith<P>(opaque, [&](auto opaqueTag) {
    SplitRadius radius = Split(r);
    const auto arith = IntArithOf<P, decltype(opaqueTag)::value>(kShape, r, radius);
    RunPass<kShape, P>(dst, src, first, end, radius, arith, progress, segment);
  });
}

template <typename P>
void BoxPassInt(const ImageView& dst, const ImageView& src, float r, long first, long end, bool opaque,
                const RowProgress* progress = nullptr, long segment = 0) {
  ShapedPassInt<BlurShape::kBox, P>(dst, src, r, first, end, opaque, progress, segment);
}

template <typename P>
void TrianglePassInt(const ImageView& dst, const ImageView& src, float r, long first, long end, bool opaque,
                     const RowProgress* progress = nullptr, long segment = 0) {
  ShapedPassInt<BlurShape::kTriangle, P>(dst, src, r, first, end, opaque, progress, segment);
}

}  // namespace BlurPasses
