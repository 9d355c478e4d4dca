#pragma once

// The pieces the four-channel passes and the four-channel sweep share: each channel's plan,
// the lines a pass walks, and the float build's vector arithmetic of four channels at once.
// Only the four-channel blur's own sources include this.

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>

#include <immintrin.h>

#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/channel/ChannelBuffer.h"
#include "pixelops/channel/ChannelPassPlan.h"
#include "pixelops/channel/FourChannelBlur.h"
#include "platform/cpu/CpuFeatures.h"

namespace FourChannelBlur::detail {

using T = BuildChannel;
using FloatArith = ChannelPasses::FloatArith<T>;
using IntArith = ChannelPasses::IntArith<T>;
inline constexpr bool kFloatElements = std::is_floating_point_v<T>;
inline constexpr int32_t kMaximum = ChannelLimits<T>::kMaximum;  // a channel buffer's own range
inline constexpr float kMinRadius = ChannelBlur<T>::kMinRadius;  // below it a pass is a copy

// One channel's share of a pass: passed through, or blurred as its plan says.
struct Lane {
  bool copy = true;
  long whole = 0;
  ChannelPasses::PassPlan<T> plan;
};
using Lanes = std::array<Lane, 4>;

inline Lanes PlanLanes(BlurShape shape, const Radii& radius) {
  Lanes lanes;
  for (size_t s = 0; s < 4; ++s) {
    const float r = radius[s];
    Lane& lane = lanes[s];
    lane.copy = !(r >= kMinRadius);
    if (lane.copy) continue;
    // What the one-channel blurs ask for: floats for float elements; for integer elements the
    // box always takes the integer pass and the triangle the float one where it must.
    const bool useFloat =
        kFloatElements || (shape == BlurShape::kTriangle && ChannelPasses::TriangleNeedsFloat(kMaximum, r));
    lane.plan = ChannelPasses::PlanPass<T>(shape, r, useFloat, 0, kMaximum);
    lane.whole = lane.plan.split.whole;
  }
  return lanes;
}

// The window every blurred lane shares, or -1 where they differ or none blurs.
inline long SharedWhole(const Lanes& lanes) {
  long whole = -1;
  for (const Lane& lane : lanes) {
    if (lane.copy) continue;
    if (whole >= 0 && lane.whole != whole) return -1;
    whole = lane.whole;
  }
  return whole;
}

inline T Element(const Pix& p, size_t s) { return reinterpret_cast<const T*>(&p)[s]; }
inline T& Element(Pix& p, size_t s) { return reinterpret_cast<T*>(&p)[s]; }

// The lines of a pass: kLines neighbouring rows (horizontal) or columns (vertical) from the
// first one; At(b, i) is sample i along line b, Write(x, values) stores output x of every line.
struct RowLines {
  ImageView src;
  ImageView dst;
  long first;
  long Length() const { return src.width; }
  const Pix& At(int b, long i) const { return src.PixelRow<Pix>(first + b)[i]; }
  Pix* Out(int b, long x) const { return dst.PixelRow<Pix>(first + b) + x; }
  // Asks for the samples some steps ahead of step i, a line's worth at a time.
  template <int kLines>
  void Prefetch(long i) const {
    constexpr long kAhead = 256 / long(sizeof(Pix));
    if (i % (64 / long(sizeof(Pix))) == 0 && i + kAhead < Length())
      for (int b = 0; b < kLines; ++b) _mm_prefetch(reinterpret_cast<const char*>(&At(b, i + kAhead)), _MM_HINT_T0);
  }
  template <int kLines>
  void Write(long x, const Pix* values) const {
    for (int b = 0; b < kLines; ++b) dst.PixelRow<Pix>(first + b)[x] = values[b];
  }
  // Rows take ordinary stores: streaming a few bytes into each of several rows in turn runs
  // out of write-combining buffers and sends partial lines to memory.
  static constexpr bool kMayStream = false;
  // Few rows at a time keep their widened samples in the first-level cache.
  static constexpr bool kKeepsHistory = true;
};

struct ColumnLines {
  ImageView src;
  ImageView dst;
  long first;
  long Length() const { return src.height; }
  const Pix& At(int b, long i) const { return src.PixelRow<Pix>(i)[first + b]; }
  Pix* Out(int b, long y) const { return dst.PixelRow<Pix>(y) + first + b; }
  // Asks for the block of the row some steps below step i: a jump of a whole row each step
  // leaves the hardware nothing to follow.
  template <int kLines>
  void Prefetch(long i) const {
    constexpr long kAhead = 4;
    if (i + kAhead >= Length()) return;
    const char* row = reinterpret_cast<const char*>(&At(0, i + kAhead));
    for (long byte = 0; byte < kLines * long(sizeof(Pix)); byte += 64) _mm_prefetch(row + byte, _MM_HINT_T0);
  }
  template <int kLines>
  void Write(long y, const Pix* values) const {
    BlurPasses::WriteStep<kLines>(dst.PixelRow<Pix>(y) + first, values);
  }
  // Each step writes a contiguous block of a row.
  static constexpr bool kMayStream = true;
  // Blocks of many columns: their samples are read again from the cache as they are.
  static constexpr bool kKeepsHistory = false;
};

#if defined(KRV_BUILD_FLOAT)
#include "platform/cpu/Avx2Begin.h"

// Float pixels whose blurred lanes share one window: the four lanes of a pixel in one vector.
// The per-lane constants of FloatArith, four at a time; a passed-through lane computes
// harmless sums that its store replaces by the source.
struct WideLanes {
  long whole = 0;
  __m256d keep, fraction, invNorm, lower, upper;
  __m256d init0, init1, init2;  // the Init weights of the first sample
  __m128 copy;                  // all ones in a passed-through lane
  bool anyCopy = false;
};

inline WideLanes Widen(const Lanes& lanes, BlurShape shape) {
  alignas(32) double keep[4], fraction[4], invNorm[4], lower[4], upper[4], init0[4], init1[4], init2[4];
  alignas(16) uint32_t copy[4];
  WideLanes w;
  for (const Lane& lane : lanes)
    if (!lane.copy) w.whole = lane.whole;
  const double whole = double(w.whole);
  for (size_t s = 0; s < 4; ++s) {
    const FloatArith& a = lanes[s].plan.floatArith;  // a default arith in a passed-through lane
    keep[s] = a.keep;
    fraction[s] = a.fraction;
    invNorm[s] = a.invNorm;
    lower[s] = a.lower;
    upper[s] = a.upper;
    copy[s] = lanes[s].copy ? ~0u : 0u;
    w.anyCopy = w.anyCopy || lanes[s].copy;
    if (shape == BlurShape::kBox) {
      init0[s] = double(2 * w.whole + 1) - 2.0 * a.fraction;
      init1[s] = 2.0 * a.fraction - 1.0;
      init2[s] = 0.0;
    } else {
      init0[s] = double(w.whole + 1);
      init1[s] = whole;
      init2[s] = double((w.whole + 1) * (w.whole + 1)) - double(2 * w.whole + 1) * a.fraction;
    }
  }
  w.keep = _mm256_load_pd(keep);
  w.fraction = _mm256_load_pd(fraction);
  w.invNorm = _mm256_load_pd(invNorm);
  w.lower = _mm256_load_pd(lower);
  w.upper = _mm256_load_pd(upper);
  w.init0 = _mm256_load_pd(init0);
  w.init1 = _mm256_load_pd(init1);
  w.init2 = _mm256_load_pd(init2);
  w.copy = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(copy)));
  return w;
}

// FloatArith::Load on the four samples of a pixel, widened. Samples sanitised already (stored
// so by a pass across) skip the sanitising, which would leave them as they are.
template <bool kSanitise = true>
[[gnu::always_inline]] inline __m256d LoadWide(const Pix& p) {
  const __m128 v = _mm_loadu_ps(&p.alpha);
  return _mm256_cvtps_pd(kSanitise ? ChannelPasses::SanitiseSamples(v) : v);
}

// One line's running sums, four lanes each. Box: a = sum, c = carry; triangle: a = S1,
// c = S2, t = T.
struct WideSums {
  __m256d a, c, t;
};

template <BlurShape kShape>
[[gnu::always_inline]] inline void WideInit(const WideLanes& w, WideSums& s, __m256d first) {
  s.a = _mm256_mul_pd(w.init0, first);
  if constexpr (kShape == BlurShape::kBox) {
    s.c = _mm256_mul_pd(first, w.init1);
  } else {
    s.c = _mm256_mul_pd(w.init1, first);
    s.t = _mm256_mul_pd(w.init2, first);
  }
}

// FloatArith's recurrences, operation for operation; m is only read by the triangle.
template <BlurShape kShape>
[[gnu::always_inline]] inline void WideStep(const WideLanes& w, WideSums& s, __m256d k, __m256d m, __m256d o) {
  if constexpr (kShape == BlurShape::kBox) {
    // sum += carry + k keep - o fraction; carry = k fraction - o keep
    s.a = _mm256_add_pd(s.a, _mm256_sub_pd(_mm256_add_pd(s.c, _mm256_mul_pd(k, w.keep)), _mm256_mul_pd(o, w.fraction)));
    s.c = _mm256_sub_pd(_mm256_mul_pd(k, w.fraction), _mm256_mul_pd(o, w.keep));
  } else {
    // S1 += k - m; S2 += m; T += S1 - S2 - f k + f o; S2 -= o
    s.a = _mm256_add_pd(s.a, _mm256_sub_pd(k, m));
    s.c = _mm256_add_pd(s.c, m);
    s.t = _mm256_add_pd(s.t, _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(s.a, s.c), _mm256_mul_pd(w.fraction, k)),
                                           _mm256_mul_pd(w.fraction, o)));
    s.c = _mm256_sub_pd(s.c, o);
  }
}

// FloatArith::Store of the four lanes, the passed-through ones taking the source's samples.
template <BlurShape kShape>
[[gnu::always_inline]] inline __m128 WideResult(const WideLanes& w, const WideSums& s, const Pix& source) {
  const __m256d v = _mm256_mul_pd(kShape == BlurShape::kBox ? s.a : s.t, w.invNorm);
  // std::clamp(v, lower, upper) exactly, lower <= upper: max(a, b) is a > b ? a : b and
  // min(a, b) is a < b ? a : b, so a -0 or a NaN comes through as the comparisons leave it.
  const __m256d limited = _mm256_min_pd(w.upper, _mm256_max_pd(w.lower, v));
  const __m128 stored = _mm256_cvtpd_ps(limited);
  return w.anyCopy ? _mm_blendv_ps(stored, _mm_loadu_ps(&source.alpha), w.copy) : stored;
}

// What a pass stores of each output: the samples as they are.
struct StoreAsIs {
  [[gnu::always_inline]] __m128 operator()(__m128 v) const { return v; }
};

// What a pass across stores into rows that the pass down loads without sanitising: the lanes
// blurred down sanitised as their loads would be (sanitising twice changes nothing), the
// lanes passed through down, which take their samples as they are, untouched.
struct StoreForDown {
  __m128 passedDown;  // all ones in the lanes passed through down
  [[gnu::always_inline]] __m128 operator()(__m128 v) const {
    return _mm_blendv_ps(ChannelPasses::SanitiseSamples(v), v, passedDown);
  }
};

// Widened samples a line of a pass across keeps, for windows of up to kHistory - 2 samples:
// each sample is loaded and sanitised once, as it enters, and read back from there as it
// passes the middle and leaves.
inline constexpr long kHistory = 64;

// Outputs 0 .. outputs - 1 of kLines lines from sums started at sample 0, each stored as
// keep(result). stream: the destination's pixels lie on 16-byte boundaries and may bypass
// the cache.
template <BlurShape kShape, int kLines, typename Lines, typename Keep = StoreAsIs>
void BlockWide(const Lines& linesIn, long outputs, const WideLanes& wide, bool stream, const Keep& keepIn = {}) {
  // Local copies: the vector stores may alias anything, and would otherwise have every
  // constant and row address loaded again at each step.
  const Lines lines = linesIn;
  const WideLanes w = wide;
  const Keep keep = keepIn;
  const long length = lines.Length(), whole = w.whole;
  WideSums sums[kLines];
  for (int b = 0; b < kLines; ++b) WideInit<kShape>(w, sums[b], LoadWide(lines.At(b, 0)));
  auto output = [&](long x) {
    for (int b = 0; b < kLines; ++b) {
      const __m128 stored = keep(WideResult<kShape>(w, sums[b], lines.At(b, x)));
      float* out = &lines.Out(b, x)->alpha;
      if (Lines::kMayStream && stream)
        _mm_stream_ps(out, stored);
      else
        _mm_storeu_ps(out, stored);
    }
  };
  if (Lines::kKeepsHistory && 2 * whole + 2 <= kHistory) {
    // The samples step j reads are those that entered at steps j - whole - 1 (middle) and
    // j - 2 whole (box) or j - 2 whole - 1 (triangle) leaving, or at step 0 before those.
    alignas(32) __m256d seen[kLines][kHistory];
    constexpr long kMask = kHistory - 1;
    const long leave = kShape == BlurShape::kBox ? 2 * whole : 2 * whole + 1;
    for (long j = 0;; ++j) {
      const long in = std::min(j, length - 1);
      lines.template Prefetch<kLines>(in);
      const long middle = std::max(0L, j - whole - 1) & kMask, out = std::max(0L, j - leave) & kMask;
      for (int b = 0; b < kLines; ++b) {
        const __m256d k = LoadWide(lines.At(b, in));
        seen[b][j & kMask] = k;
        WideStep<kShape>(w, sums[b], k, seen[b][middle], seen[b][out]);
      }
      const long x = j - whole;
      if (x < 0) continue;
      output(x);
      if (x + 1 >= outputs) break;
    }
    return;
  }
  for (long j = 0;; ++j) {
    const BlurPasses::StepSamples at = BlurPasses::SamplesOfStep<kShape>(j, 0, whole, length);
    lines.template Prefetch<kLines>(at.in);
    for (int b = 0; b < kLines; ++b) {
      const __m256d k = LoadWide(lines.At(b, at.in)), o = LoadWide(lines.At(b, at.out));
      const __m256d m = kShape == BlurShape::kBox ? k : LoadWide(lines.At(b, at.middle));
      WideStep<kShape>(w, sums[b], k, m, o);
    }
    const long x = j - whole;
    if (x < 0) continue;
    output(x);
    if (x + 1 >= outputs) break;
  }
}

#include "platform/cpu/Avx2End.h"

// Whether the vector form applies: AVX2 and one window shared by every blurred lane.
inline bool SharedWindow(const Lanes& lanes) { return SharedWhole(lanes) >= 0 && CpuHasAvx2(); }
#endif

// Whether dst's pixels all lie on 16-byte boundaries.
inline bool Aligned16(const ImageView& dst) {
  return ((reinterpret_cast<uintptr_t>(dst.base) | uintptr_t(dst.rowBytes)) & 15) == 0;
}

}  // namespace FourChannelBlur::detail
