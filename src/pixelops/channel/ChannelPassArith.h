#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <immintrin.h>

#include "pixelops/blur/BlurFixed.h"

// The arithmetic of the channel passes, in the form the shared row-pass drivers of the image
// blurs take (BlurPasses::RunPass): the drivers own the blocks of rows, the clamped edges,
// the running-sum walk and the transposed writes; these own one sample's loading, the sums'
// recurrences and the stored value. One channel, so no premultiplication.
namespace ChannelPasses {

// Finite samples further out than this are limited to it: one huge value would otherwise
// leave its rounding behind in the running sums for the rest of the row.
inline constexpr float kSampleLimit = 1.0e6f;

// Load's sanitising on four float samples at once, bit for bit: NaN to 0, then limited to
// the sample limit.
inline __m128 SanitiseSamples(__m128 v) {
  const __m128 limit = _mm_set1_ps(kSampleLimit);
  const __m128 known = _mm_and_ps(v, _mm_cmpord_ps(v, v));
  return _mm_max_ps(_mm_min_ps(known, limit), _mm_set1_ps(-kSampleLimit));
}

// Single-precision samples, double-precision sums. Float samples are sanitised on entry:
// NaN becomes 0 and infinities (and beyond-limit values) the limit.
template <typename T>
struct FloatArith {
  struct Sample {
    float v;
  };
  struct Acc {
    double v;
  };

  double fraction = 0.0;  // f = ceil(r) - r
  double keep = 1.0;      // 1 - f
  double invNorm = 1.0;   // 1 / (sum of the weights)
  double lower = -std::numeric_limits<double>::infinity();  // stored values are limited to
  double upper = std::numeric_limits<double>::infinity();   // lower .. upper

  static Sample Load(const T& p) {
    if constexpr (std::is_floating_point_v<T>) {
      const float v = p == p ? p : 0.0f;
      return Sample{v < kSampleLimit ? (v > -kSampleLimit ? v : -kSampleLimit) : kSampleLimit};
    } else {
      return Sample{float(p)};
    }
  }

  void BoxInit(Acc& sum, Acc& carry, const Sample& first, long whole) const {
    sum.v = (double(2 * whole + 1) - 2.0 * fraction) * first.v;
    carry.v = first.v * (2.0 * fraction - 1.0);
  }
  void BoxStep(Acc& sum, Acc& carry, const Sample& in, const Sample& out) const {
    const double k = in.v, o = out.v;
    sum.v += carry.v + k * keep - o * fraction;
    carry.v = k * fraction - o * keep;
  }
  void TriInit(Acc& s1, Acc& s2, Acc& t, const Sample& first, long whole) const {
    s1.v = double(whole + 1) * first.v;
    s2.v = double(whole) * first.v;
    t.v = (double((whole + 1) * (whole + 1)) - double(2 * whole + 1) * fraction) * first.v;
  }
  void TriStep(Acc& s1, Acc& s2, Acc& t, const Sample& k, const Sample& m, const Sample& o) const {
    s1.v += double(k.v) - double(m.v);
    s2.v += m.v;
    t.v += s1.v - s2.v - fraction * k.v + fraction * o.v;
    s2.v -= o.v;
  }

  void Store(const Acc& sum, const T&, T& out) const {
    const double v = std::clamp(sum.v * invNorm, lower, upper);
    if constexpr (std::is_floating_point_v<T>) {
      out = T(v);
    } else {
      // (single precision) + 0.5, truncated; lower .. upper lies within the element's range.
      out = T(std::clamp(double(float(v)) + 0.5, lower, upper));
    }
  }
};

// Integer samples with 2.30 fixed-point fractions: products with f rounded as
// (f × value + 2^29) >> 30, outputs as (reciprocal × sum + 2^29) >> 30, limited to the
// destination's range. A sub-unit triangle runs at radius 1 and moves each sample toward
// that blur by the radius (16.16).
template <typename T>
struct IntArith {
  struct Sample {
    int32_t v;
  };
  struct Acc {
    int64_t v;
  };

  int64_t fraction = 0;    // f in 2.30
  int64_t reciprocal = 0;  // 1 / (sum of the weights) in 2.30
  int64_t toward = -1;     // >= 0: the share of the blur in 16.16 for a sub-unit triangle
  int64_t minimum = 0, maximum = 0;

  static Sample Load(const T& p) { return Sample{int32_t(p)}; }
  int64_t MulF(int64_t x) const { return BlurFixed::FracMulRound(x, fraction); }

  void BoxInit(Acc& sum, Acc& carry, const Sample& first, long whole) const {
    const int64_t p = first.v, pf = MulF(p);
    sum.v = p * (2 * whole + 1) - 2 * pf;
    carry.v = 2 * pf - p;
  }
  void BoxStep(Acc& sum, Acc& carry, const Sample& in, const Sample& out) const {
    const int64_t k = in.v, o = out.v, kf = MulF(k), of = MulF(o);
    sum.v += carry.v + (k - kf) - of;
    carry.v = kf - (o - of);
  }
  void TriInit(Acc& s1, Acc& s2, Acc& t, const Sample& first, long whole) const {
    const int64_t p = first.v;
    s1.v = p * (whole + 1);
    s2.v = p * whole;
    t.v = p * (whole + 1) * (whole + 1) - (2 * whole + 1) * MulF(p);
  }
  void TriStep(Acc& s1, Acc& s2, Acc& t, const Sample& k, const Sample& m, const Sample& o) const {
    s1.v += int64_t(k.v) - m.v;
    s2.v += m.v;
    t.v += s1.v - s2.v - MulF(k.v) + MulF(o.v);
    s2.v -= o.v;
  }

  void Store(const Acc& sum, const T& source, T& out) const {
    int64_t v = std::clamp<int64_t>((reciprocal * sum.v + (BlurFixed::kFracOne >> 1)) >> 30, minimum, maximum);
    if (toward >= 0) v = int64_t(source) + ((toward * (v - int64_t(source))) >> 16);
    out = T(v);
  }
};

}  // namespace ChannelPasses
