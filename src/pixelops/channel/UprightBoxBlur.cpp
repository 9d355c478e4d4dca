#include "pixelops/channel/UprightBoxBlur.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <immintrin.h>

#include "image/queue/BankQueue.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/channel/ChannelPassArith.h"
#include "pixelops/channel/ChannelStorage.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/cpu/CpuFeatures.h"

namespace UprightBox {
namespace {

using F4 = float __attribute__((vector_size(16)));
using D4 = double __attribute__((vector_size(32)));
using F4u = float __attribute__((vector_size(16), aligned(4)));

constexpr long kLineFloats = 16;          // floats per 64-byte line
constexpr long kRingBytes = 512 * 1024;   // blurred rows a band keeps: within a 1 MB second-level cache
constexpr long kMaxStrips = 64;           // strips of an image, at most
constexpr long kStreamBytes = 16L << 20;  // outputs at least this large bypass the cache

long RoundUp(long v, long to) { return (v + to - 1) / to * to; }

// One direction's kernel: taps -whole .. whole, the outer two weighing keep = 1 - fraction.
struct Kernel {
  long whole = 0;
  double keep = 1.0, fraction = 0.0, inverse = 1.0;
};

Kernel KernelOf(float radius) {
  const BlurPasses::SplitRadius split = BlurPasses::Split(radius);
  Kernel k;
  k.whole = split.whole;
  k.fraction = split.fraction;
  k.keep = 1.0 - split.fraction;
  k.inverse = 1.0 / (double(2 * split.whole + 1) - 2.0 * split.fraction);
  return k;
}

struct Plan {
  const uint8_t* src = nullptr;
  long srcRowBytes = 0, width = 0, height = 0;  // the source
  uint8_t* dst = nullptr;
  long dstRowBytes = 0, outWidth = 0, outHeight = 0;
  Kernel across, down;
  long strip = 0;          // output columns per strip: the horizontal sums start afresh at each
  long chunk = 0;          // strips a band walks down at once
  long ringRows = 0;       // blurred rows a band keeps
  long ringMask = 0;       // row y sits in ring row y & ringMask
  long ringStride = 0;     // doubles per ring row (a chunk's columns)
  long tapCount = 0;       // columns of the transposed source block
  size_t bandDoubles = 0;  // scratch per band
  bool stream = false;     // outputs bypass the cache

  const float* SourceRow(long y) const { return reinterpret_cast<const float*>(src + y * srcRowBytes); }
  float* OutputRow(long y) const { return reinterpret_cast<float*>(dst + y * dstRowBytes); }
  long ClampRow(long y) const { return std::clamp(y, 0L, height - 1); }
};

// The kernels work on four doubles per vector (the compiler's vector types and intrinsics) and
// are built for AVX2 (the build's baseline has no 256-bit registers); without AVX2 the blur
// takes the two transposing passes. Nothing enables fused multiply-adds: the sums round as
// written.
#include "platform/cpu/Avx2Begin.h"

// NaN to 0, everything else limited to the passes' sample limit.
[[gnu::always_inline]] inline F4 Sanitise(F4 v) { return ChannelPasses::SanitiseSamples(v); }
[[gnu::always_inline]] inline __m256 Sanitise(__m256 v) {
  const __m256 limit = _mm256_set1_ps(ChannelPasses::kSampleLimit);
  const __m256 known = _mm256_and_ps(v, _mm256_cmp_ps(v, v, _CMP_ORD_Q));
  return _mm256_max_ps(_mm256_min_ps(known, limit), _mm256_set1_ps(-ChannelPasses::kSampleLimit));
}

[[gnu::always_inline]] inline D4 Widen(F4 v) { return _mm256_cvtps_pd(v); }

// Limited to 0 .. 1 (the sums hold no NaN: samples are sanitised on entry).
[[gnu::always_inline]] inline D4 UnitRange(D4 v) {
  return _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(1.0));
}
[[gnu::always_inline]] inline F4 Unit(D4 v) { return _mm256_cvtpd_ps(UnitRange(v)); }

[[gnu::always_inline]] inline void Transpose(F4& a, F4& b, F4& c, F4& d) {
  const F4 t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const F4 t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5), t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

[[gnu::always_inline]] inline F4 LoadU(const float* p) { return *reinterpret_cast<const F4u*>(p); }

[[gnu::always_inline]] inline void Transpose(D4& a, D4& b, D4& c, D4& d) {
  const D4 t0 = __builtin_shufflevector(a, b, 0, 4, 2, 6), t1 = __builtin_shufflevector(a, b, 1, 5, 3, 7);
  const D4 t2 = __builtin_shufflevector(c, d, 0, 4, 2, 6), t3 = __builtin_shufflevector(c, d, 1, 5, 3, 7);
  a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  b = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  c = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// One band's scratch. The ring keeps the horizontally blurred rows in double precision:
// the vertical sums read them without converting, and they only gain accuracy.
struct Band {
  double* ring;  // ringRows x ringStride
  D4* taps;      // tapCount columns of four rows
  double* sums;  // the chunk's vertical sums
};

Band BandOf(const Plan& p, double* base) {
  Band b;
  b.ring = base;
  b.taps = reinterpret_cast<D4*>(base + p.ringRows * p.ringStride);
  b.sums = base + p.ringRows * p.ringStride + p.tapCount * 4;
  return b;
}

// Columns x0 - whole .. x1 - 1 + whole of four source rows, sanitised and transposed: tap i
// holds column x0 - whole + i of each row, columns beyond the row repeating its end samples.
[[gnu::always_inline]] inline void LoadTaps(const Plan& p, const float* const rows[4], long x0, long x1, D4* taps) {
  const long whole = p.across.whole, width = p.width;
  const long first = x0 - whole, end = x1 + whole;
  long x = first;
  D4* t = taps;
  if (x < 0) {
    const D4 edge = Widen(Sanitise(F4{rows[0][0], rows[1][0], rows[2][0], rows[3][0]}));
    for (; x < 0 && x < end; ++x) *t++ = edge;
  }
  const long inner = std::min(end, width);
  for (; x + 8 <= inner; x += 8) {
    const __m256 a = Sanitise(_mm256_loadu_ps(rows[0] + x)), b = Sanitise(_mm256_loadu_ps(rows[1] + x));
    const __m256 c = Sanitise(_mm256_loadu_ps(rows[2] + x)), d = Sanitise(_mm256_loadu_ps(rows[3] + x));
    const __m256 ab0 = _mm256_unpacklo_ps(a, b), ab1 = _mm256_unpackhi_ps(a, b);
    const __m256 cd0 = _mm256_unpacklo_ps(c, d), cd1 = _mm256_unpackhi_ps(c, d);
    // Columns 0 | 4, 1 | 5, 2 | 6 and 3 | 7 of the four rows.
    const __m256 k0 = _mm256_shuffle_ps(ab0, cd0, 0x44), k1 = _mm256_shuffle_ps(ab0, cd0, 0xEE);
    const __m256 k2 = _mm256_shuffle_ps(ab1, cd1, 0x44), k3 = _mm256_shuffle_ps(ab1, cd1, 0xEE);
    t[0] = _mm256_cvtps_pd(_mm256_castps256_ps128(k0));
    t[1] = _mm256_cvtps_pd(_mm256_castps256_ps128(k1));
    t[2] = _mm256_cvtps_pd(_mm256_castps256_ps128(k2));
    t[3] = _mm256_cvtps_pd(_mm256_castps256_ps128(k3));
    t[4] = _mm256_cvtps_pd(_mm256_extractf128_ps(k0, 1));
    t[5] = _mm256_cvtps_pd(_mm256_extractf128_ps(k1, 1));
    t[6] = _mm256_cvtps_pd(_mm256_extractf128_ps(k2, 1));
    t[7] = _mm256_cvtps_pd(_mm256_extractf128_ps(k3, 1));
    t += 8;
  }
  for (; x + 4 <= inner; x += 4) {
    F4 a = Sanitise(LoadU(rows[0] + x)), b = Sanitise(LoadU(rows[1] + x));
    F4 c = Sanitise(LoadU(rows[2] + x)), d = Sanitise(LoadU(rows[3] + x));
    Transpose(a, b, c, d);
    t[0] = Widen(a);
    t[1] = Widen(b);
    t[2] = Widen(c);
    t[3] = Widen(d);
    t += 4;
  }
  for (; x < inner; ++x) *t++ = Widen(Sanitise(F4{rows[0][x], rows[1][x], rows[2][x], rows[3][x]}));
  if (x < end) {
    const long last = width - 1;
    const D4 edge = Widen(Sanitise(F4{rows[0][last], rows[1][last], rows[2][last], rows[3][last]}));
    for (; x < end; ++x) *t++ = edge;
  }
}

// Source rows r .. r + count - 1 (count 1 .. 4) blurred along the row over columns x0 .. x1-1
// (whole strips) into their ring rows, limited to 0 .. 1. The sums start at each strip from
// the whole window.
[[gnu::always_inline]] inline void BlurRowsAcross(const Plan& p, const Band& band, long r, long count, long x0,
                                                  long x1) {
  const float* rows[4];
  double* ringRows[4];
  for (long b = 0; b < 4; ++b) {
    const long y = r + std::min(b, count - 1);
    rows[b] = p.SourceRow(y);
    ringRows[b] = band.ring + (y & p.ringMask) * p.ringStride;
  }
  LoadTaps(p, rows, x0, x1, band.taps);
  const Kernel& k = p.across;
  const long R = k.whole;
  const D4 keep = D4{} + k.keep, fraction = D4{} + k.fraction, inverse = D4{} + k.inverse;
  for (long sx = x0; sx < x1; sx += p.strip) {
    const long n = std::min(sx + p.strip, x1) - sx;
    const D4* t = band.taps + (sx - x0) + R;  // t[j] is column sx + j
    double* out[4];
    for (long b = 0; b < 4; ++b) out[b] = ringRows[b] + (sx - x0);
    D4 inner{};
    for (long i = -R + 1; i < R; ++i) inner += t[i];
    D4 sum = inner + keep * (t[-R] + t[R]);
    D4 lastIn = t[R], lastOut = t[-R];
    // Column j from column j - 1: t[j + R] enters whole and t[j + R - 1] becomes whole; t[j - R]
    // drops to the outer weight and t[j - R - 1] leaves.
    auto step = [&](long j) {
      const D4 in = t[j + R], out = t[j - R];
      sum += keep * (in - lastOut) + fraction * (lastIn - out);
      lastIn = in;
      lastOut = out;
      return UnitRange(sum * inverse);
    };
    auto put = [&](long at, D4 a, D4 b, D4 c, D4 d) {  // columns at .. at + 3 of the four rows
      Transpose(a, b, c, d);
      *reinterpret_cast<D4*>(out[0] + at) = a;
      *reinterpret_cast<D4*>(out[1] + at) = b;
      *reinterpret_cast<D4*>(out[2] + at) = c;
      *reinterpret_cast<D4*>(out[3] + at) = d;
    };
    const D4 first = UnitRange(sum * inverse);
    long j = 0;
    if (n >= 4) {
      const D4 b = step(1), c = step(2), d = step(3);
      put(0, first, b, c, d);
      for (j = 4; j + 4 <= n; j += 4) {
        const D4 v0 = step(j), v1 = step(j + 1), v2 = step(j + 2), v3 = step(j + 3);
        put(j, v0, v1, v2, v3);
      }
    }
    for (; j < n; ++j) {
      const D4 v = j == 0 ? first : step(j);
      for (long b = 0; b < 4; ++b) out[b][j] = v[b];
    }
  }
}

// Output row y, columns x0 .. x0 + n - 1: the vertical sums moved down by one row (when
// a, b, c, d are given: a enters, b becomes whole, c drops to the outer weight, d leaves) and
// stored limited to 0 .. 1.
template <bool kStep, bool kStream>
[[gnu::always_inline]] inline void StepRow(const Plan& p, double* sums, const double* a, const double* b,
                                           const double* c, const double* d, long y, long x0, long n) {
  float* out = p.OutputRow(y) + x0;
  const D4 keep = D4{} + p.down.keep, fraction = D4{} + p.down.fraction, inverse = D4{} + p.down.inverse;
  auto next = [&](long j) {
    D4 s = *reinterpret_cast<D4*>(sums + j);
    if constexpr (kStep) {
      s += keep * (*reinterpret_cast<const D4*>(a + j) - *reinterpret_cast<const D4*>(d + j)) +
           fraction * (*reinterpret_cast<const D4*>(b + j) - *reinterpret_cast<const D4*>(c + j));
      *reinterpret_cast<D4*>(sums + j) = s;
    }
    return Unit(s * inverse);
  };
  long j = 0;
  for (; j + 4 <= n; j += 4) {
    const F4 v = next(j);
    if constexpr (kStream)
      _mm_stream_ps(out + j, __m128(v));
    else
      std::memcpy(out + j, &v, sizeof v);
  }
  if (j < n) {
    const F4 v = next(j);
    for (; j < n; ++j) out[j] = v[j & 3];
  }
}

// Every output row of columns x0 .. x1-1 (whole strips), walking down the image.
template <bool kStream>
[[gnu::always_inline]] inline void RunChunk(const Plan& p, const Band& band, long x0, long x1) {
  const Kernel& k = p.down;
  const long R = k.whole, n = x1 - x0, blocks = RoundUp(n, 16);
  long blurred = 0;     // the next source row to blur across
  auto need = [&](long y) {  // rows up to clamp(y) are in the ring
    const long last = p.ClampRow(y);
    while (blurred <= last) {
      const long count = std::min(4L, p.height - blurred);
      BlurRowsAcross(p, band, blurred, count, x0, x1);
      blurred += count;
    }
  };
  auto ring = [&](long y) -> const double* { return band.ring + (p.ClampRow(y) & p.ringMask) * p.ringStride; };
  double* sums = band.sums;
  // The window of the first row, rows above the image repeating row 0.
  need(R);
  const D4 keep = D4{} + k.keep;
  for (long j = 0; j < blocks; j += 16) {
    D4 acc0{}, acc1{}, acc2{}, acc3{};
    for (long i = -R + 1; i < R; ++i) {
      const D4* row = reinterpret_cast<const D4*>(ring(i) + j);
      acc0 += row[0];
      acc1 += row[1];
      acc2 += row[2];
      acc3 += row[3];
    }
    const D4* top = reinterpret_cast<const D4*>(ring(-R) + j);
    const D4* bottom = reinterpret_cast<const D4*>(ring(R) + j);
    D4* sum = reinterpret_cast<D4*>(sums + j);
    sum[0] = acc0 + keep * (top[0] + bottom[0]);
    sum[1] = acc1 + keep * (top[1] + bottom[1]);
    sum[2] = acc2 + keep * (top[2] + bottom[2]);
    sum[3] = acc3 + keep * (top[3] + bottom[3]);
  }
  StepRow<false, kStream>(p, sums, nullptr, nullptr, nullptr, nullptr, 0, x0, n);
  for (long y = 1; y < p.outHeight; ++y) {
    need(y + R);
    StepRow<true, kStream>(p, sums, ring(y + R), ring(y + R - 1), ring(y - R), ring(y - R - 1), y, x0, n);
  }
}

// Columns xa .. xb-1 (whole strips), a chunk at a time.
[[gnu::always_inline]] inline void RunBandBody(const Plan& p, double* scratch, long xa, long xb) {
  const Band band = BandOf(p, scratch);
  const long width = p.chunk * p.strip;
  // Streamed rows go straight to memory; they need 16-byte aligned starts.
  const bool stream = p.stream && (reinterpret_cast<uintptr_t>(p.dst) & 15) == 0 && (p.dstRowBytes & 15) == 0;
  for (long x0 = xa; x0 < xb; x0 += width) {
    const long x1 = std::min(x0 + width, xb);
    if (stream)
      RunChunk<true>(p, band, x0, x1);
    else
      RunChunk<false>(p, band, x0, x1);
  }
  if (stream) _mm_sfence();
}

[[gnu::flatten]] void RunBand(const Plan& p, double* scratch, long xa, long xb) { RunBandBody(p, scratch, xa, xb); }

#include "platform/cpu/Avx2End.h"

bool Overlap(const ImageView& a, const ImageView& b) {
  auto span = [](const ImageView& v, const uint8_t*& lo, const uint8_t*& hi) {
    const uint8_t* first = v.base;
    const uint8_t* last = v.base + (v.height - 1) * v.rowBytes;
    lo = std::min(first, last);
    hi = std::max(first, last) + v.width * long(sizeof(float));
  };
  const uint8_t *alo, *ahi, *blo, *bhi;
  span(a, alo, ahi);
  span(b, blo, bhi);
  return alo < bhi && blo < ahi;
}

}  // namespace

Scratch::~Scratch() { FreeChannelStorage(mData); }

double* Scratch::Reserve(size_t doubles) {
  if (doubles > mDoubles) {
    FreeChannelStorage(mData);
    mData = nullptr;
    mDoubles = 0;
    mData = static_cast<double*>(AllocateChannelStorage(doubles * sizeof(double)));
    mDoubles = doubles;
  }
  return mData;
}

bool Blur(const ImageView& dst, const ImageView& src, float horizontal, float vertical, Host* host, bool useJobs,
          Scratch& scratch) {
  if (!dst.Holds(32) || !src.Holds(32)) return false;
  if (!(horizontal >= 0.05f) || !(vertical >= 0.05f) || !CpuHasAvx2()) return false;
  Plan p;
  p.across = KernelOf(horizontal);
  p.down = KernelOf(vertical);
  if (p.down.whole > kMaxVertical || Overlap(dst, src)) return false;
  p.src = src.base;
  p.srcRowBytes = src.rowBytes;
  p.width = src.width;
  p.height = src.height;
  p.dst = dst.base;
  p.dstRowBytes = dst.rowBytes;
  p.outWidth = std::min(src.width, dst.width);
  p.outHeight = std::min(src.height, dst.height);

  // Rows alive at once: the window and the one leaving it, and up to three blurred ahead; a
  // power of two of them, or every row of the image where that is fewer.
  const long alive = 2 * p.down.whole + 5;
  long rows = 1;
  while (rows < alive) rows *= 2;
  p.ringRows = std::min(rows, p.height);
  p.ringMask = rows < p.height ? rows - 1 : ~0L;
  p.strip = RoundUp((p.outWidth + kMaxStrips - 1) / kMaxStrips, 4);
  // Each strip starts its horizontal sums from a whole window: wider windows than this would
  // cost more than the strip's own sums.
  if (p.across.whole > std::max(kMaxHorizontal, 2 * p.strip)) return false;
  const long strips = (p.outWidth + p.strip - 1) / p.strip;
  const long bands =
      useJobs ? std::clamp<long>(long(BankQueue::CountProcessors()), 1, std::min(strips, long(RowJobs::kMaxGroups)))
              : 1;
  // How many strips go down together changes nothing in the results, only what stays cached.
  p.chunk = std::clamp<long>(kRingBytes / long(sizeof(double)) / p.ringRows / p.strip, 1, (strips + bands - 1) / bands);
  p.ringStride = RoundUp(p.chunk * p.strip, kLineFloats);
  p.tapCount = p.ringStride + 2 * p.across.whole;
  p.bandDoubles = size_t(RoundUp(p.ringRows * p.ringStride + p.tapCount * 4 + p.ringStride, kLineFloats));
  p.stream = p.outWidth * p.outHeight * long(sizeof(float)) >= kStreamBytes;

  double* base = scratch.Reserve(p.bandDoubles * size_t(bands));
  auto band = [&](int g) {
    const long xa = strips * g / bands * p.strip;
    const long xb = std::min(strips * (g + 1) / bands * p.strip, p.outWidth);
    double* mine = base + p.bandDoubles * size_t(g);
    RunBand(p, mine, xa, xb);
  };
  if (useJobs)
    RowJobs::RunGroups(host, int(bands), band);
  else
    band(0);
  return true;
}

}  // namespace UprightBox
