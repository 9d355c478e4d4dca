#include "pixelops/channel/UprightBoxBlur.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include <immintrin.h>

#include "image/queue/BankQueue.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/channel/ChannelPassArith.h"
#include "pixelops/channel/ChannelStorage.h"
#include "pixelops/maputil/RowJobs.h"

// Four doubles per vector: the kernels are written once with the compiler's vector types and
// built twice, for the baseline instruction set and for AVX2 (chosen when the processor has
// it). Without contraction into fused multiply-adds every lane rounds alike in both builds.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace UprightBox {
namespace {

using F4 = float __attribute__((vector_size(16)));
using D4 = double __attribute__((vector_size(32)));
using F4u = float __attribute__((vector_size(16), aligned(4)));

constexpr long kLineDoubles = 8;           // doubles per 64-byte line
constexpr long kRingBytes = 640 * 1024;    // blurred rows a band keeps: within a 1 MB second-level cache
constexpr long kMinSegment = 8;            // output rows per segment of the vertical sums, at least
constexpr long kMaxSegments = 64;          // segments of an image, at most
constexpr long kStreamBytes = 16L << 20;   // outputs at least this large bypass the cache

std::atomic<bool> sForcePlain{false};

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
  long segment = 0;      // output rows per segment
  long strip = 0;        // output columns per strip
  long ringRows = 0;     // blurred rows a band keeps
  long ringStride = 0;   // doubles per ring row
  long tapCount = 0;     // columns of the transposed source block
  size_t bandDoubles = 0;  // scratch per band
  bool stream = false;   // outputs bypass the cache

  const float* SourceRow(long y) const { return reinterpret_cast<const float*>(src + y * srcRowBytes); }
  float* OutputRow(long y) const { return reinterpret_cast<float*>(dst + y * dstRowBytes); }
  long ClampRow(long y) const { return std::clamp(y, 0L, height - 1); }
};

[[gnu::always_inline]] inline F4 Sanitise(F4 v) {
  const F4 limit = F4{} + ChannelPasses::kSampleLimit;
  v = v == v ? v : F4{};
  v = v < limit ? v : limit;
  return v > -limit ? v : -limit;
}

[[gnu::always_inline]] inline D4 Widen(F4 v) { return __builtin_convertvector(v, D4); }

[[gnu::always_inline]] inline F4 Unit(D4 v) {
  v = v > 0.0 ? v : D4{};
  v = v < 1.0 ? v : D4{} + 1.0;
  return __builtin_convertvector(v, F4);
}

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
  double* sums;  // the strip's vertical sums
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

[[gnu::always_inline]] inline D4 UnitRange(D4 v) {
  v = v > 0.0 ? v : D4{};
  return v < 1.0 ? v : D4{} + 1.0;
}

// Source rows r .. r + count - 1 (count 1 .. 4) blurred along the row over columns x0 .. x1-1
// into their ring rows, limited to 0 .. 1. The sums start at x0 from the whole window.
[[gnu::always_inline]] inline void BlurRowsAcross(const Plan& p, const Band& band, long r, long count, long x0,
                                                  long x1) {
  const float* rows[4];
  double* out[4];
  for (long b = 0; b < 4; ++b) {
    const long y = r + std::min(b, count - 1);
    rows[b] = p.SourceRow(y);
    out[b] = band.ring + (y % p.ringRows) * p.ringStride;
  }
  LoadTaps(p, rows, x0, x1, band.taps);
  const Kernel& k = p.across;
  const long R = k.whole, n = x1 - x0;
  const D4* t = band.taps + R;  // t[j] is column x0 + j
  const D4 keep = D4{} + k.keep, fraction = D4{} + k.fraction, inverse = D4{} + k.inverse;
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

// Output row y, columns x0 .. x0 + n - 1, from the vertical sums.
[[gnu::always_inline]] inline void StoreRow(const Plan& p, const double* sums, long y, long x0, long n) {
  float* out = p.OutputRow(y) + x0;
  const D4 inverse = D4{} + p.down.inverse;
  const bool aligned = (reinterpret_cast<uintptr_t>(out) & 15) == 0;
  long j = 0;
  if (aligned && p.stream) {
    for (; j + 4 <= n; j += 4)
      _mm_stream_ps(out + j, __m128(Unit(*reinterpret_cast<const D4*>(sums + j) * inverse)));
  } else {
    for (; j + 4 <= n; j += 4) {
      const F4 v = Unit(*reinterpret_cast<const D4*>(sums + j) * inverse);
      std::memcpy(out + j, &v, sizeof v);
    }
  }
  if (j < n) {
    const F4 v = Unit(*reinterpret_cast<const D4*>(sums + j) * inverse);
    for (; j < n; ++j) out[j] = v[j & 3];
  }
}

// Output rows ya .. yb-1 (whole segments) of one strip of columns.
[[gnu::always_inline]] inline void RunStrip(const Plan& p, const Band& band, long ya, long yb, long x0, long x1) {
  const Kernel& k = p.down;
  const long R = k.whole, n = x1 - x0, vectors = RoundUp(n, 4);
  long blurred = p.ClampRow(ya - R);  // the next source row to blur across
  auto need = [&](long y) {           // rows up to clamp(y) are in the ring
    const long last = p.ClampRow(y);
    while (blurred <= last) {
      const long count = std::min(4L, p.height - blurred);
      BlurRowsAcross(p, band, blurred, count, x0, x1);
      blurred += count;
    }
  };
  auto ring = [&](long y) -> const double* { return band.ring + (p.ClampRow(y) % p.ringRows) * p.ringStride; };
  const D4 keep = D4{} + k.keep, fraction = D4{} + k.fraction;
  double* sums = band.sums;
  for (long s = ya; s < yb; s += p.segment) {
    // The window of the segment's first row, summed afresh.
    need(s + R);
    for (long j = 0; j < vectors; j += 16) {
      const long lanes = std::min(16L, vectors - j);
      D4 acc[4] = {};
      for (long i = -R + 1; i < R; ++i) {
        const double* row = ring(s + i) + j;
        for (long v = 0; v < lanes / 4; ++v) acc[v] += *reinterpret_cast<const D4*>(row + 4 * v);
      }
      const double* top = ring(s - R) + j;
      const double* bottom = ring(s + R) + j;
      for (long v = 0; v < lanes / 4; ++v) {
        const D4 edges = *reinterpret_cast<const D4*>(top + 4 * v) + *reinterpret_cast<const D4*>(bottom + 4 * v);
        *reinterpret_cast<D4*>(sums + j + 4 * v) = acc[v] + keep * edges;
      }
    }
    StoreRow(p, sums, s, x0, n);
    const long end = std::min(s + p.segment, yb);
    for (long y = s + 1; y < end; ++y) {
      need(y + R);
      const double* in = ring(y + R);
      const double* inNear = ring(y + R - 1);
      const double* outNear = ring(y - R);
      const double* out = ring(y - R - 1);
      for (long j = 0; j < vectors; j += 4) {
        const D4 a = *reinterpret_cast<const D4*>(in + j), d = *reinterpret_cast<const D4*>(out + j);
        const D4 b = *reinterpret_cast<const D4*>(inNear + j), c = *reinterpret_cast<const D4*>(outNear + j);
        *reinterpret_cast<D4*>(sums + j) += keep * (a - d) + fraction * (b - c);
      }
      StoreRow(p, sums, y, x0, n);
    }
  }
}

[[gnu::always_inline]] inline void RunBandBody(const Plan& p, double* scratch, long ya, long yb) {
  const Band band = BandOf(p, scratch);
  for (long x0 = 0; x0 < p.outWidth; x0 += p.strip) RunStrip(p, band, ya, yb, x0, std::min(x0 + p.strip, p.outWidth));
  if (p.stream) _mm_sfence();
}

[[gnu::flatten]] void RunBandPlain(const Plan& p, double* scratch, long ya, long yb) {
  RunBandBody(p, scratch, ya, yb);
}

[[gnu::target("avx2"), gnu::flatten]] void RunBandWide(const Plan& p, double* scratch, long ya, long yb) {
  RunBandBody(p, scratch, ya, yb);
}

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

void ForcePlainInstructionsForTesting(bool plain) { sForcePlain.store(plain); }

bool Blur(const ImageView& dst, const ImageView& src, float horizontal, float vertical, Host* host, bool useJobs,
          Scratch& scratch) {
  if (!dst.Holds(32) || !src.Holds(32)) return false;
  if (!(horizontal >= 0.05f) || !(vertical >= 0.05f)) return false;
  Plan p;
  p.across = KernelOf(horizontal);
  p.down = KernelOf(vertical);
  if (p.across.whole > kMaxHorizontal || p.down.whole > kMaxVertical || Overlap(dst, src)) return false;
  p.src = src.base;
  p.srcRowBytes = src.rowBytes;
  p.width = src.width;
  p.height = src.height;
  p.dst = dst.base;
  p.dstRowBytes = dst.rowBytes;
  p.outWidth = std::min(src.width, dst.width);
  p.outHeight = std::min(src.height, dst.height);

  p.segment = std::max(kMinSegment, (p.outHeight + kMaxSegments - 1) / kMaxSegments);
  // Rows alive at once: the window and the one leaving it, and up to three blurred ahead.
  p.ringRows = std::min(2 * p.down.whole + 5, p.height);
  const long fit =
      std::max(kLineDoubles * 2, kRingBytes / long(sizeof(double)) / p.ringRows / kLineDoubles * kLineDoubles);
  const long strips = (p.outWidth + fit - 1) / fit;
  p.strip = RoundUp((p.outWidth + strips - 1) / strips, kLineDoubles * 2);
  p.ringStride = p.strip;
  p.tapCount = p.strip + 2 * p.across.whole;
  p.bandDoubles = size_t(RoundUp(p.ringRows * p.ringStride + p.tapCount * 4 + p.strip, kLineDoubles));
  p.stream = p.outWidth * p.outHeight * long(sizeof(float)) >= kStreamBytes;

  const long segments = (p.outHeight + p.segment - 1) / p.segment;
  const long bands =
      useJobs ? std::clamp<long>(long(BankQueue::CountProcessors()), 1, std::min(segments, long(RowJobs::kMaxGroups)))
              : 1;
  double* base = scratch.Reserve(p.bandDoubles * size_t(bands));
  const bool wide = !sForcePlain.load() && __builtin_cpu_supports("avx2");
  auto band = [&](int g) {
    const long ya = segments * g / bands * p.segment;
    const long yb = std::min(segments * (g + 1) / bands * p.segment, p.outHeight);
    double* mine = base + p.bandDoubles * size_t(g);
    if (wide)
      RunBandWide(p, mine, ya, yb);
    else
      RunBandPlain(p, mine, ya, yb);
  };
  if (useJobs)
    RowJobs::RunGroups(host, int(bands), band);
  else
    band(0);
  return true;
}

}  // namespace UprightBox
