#include <algorithm>
#include <memory>

#include "image/queue/BankQueue.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/FourChannelBlur.h"
#include "pixelops/channel/FourChannelKernels.h"
#include "pixelops/maputil/RowJobs.h"

namespace FourChannelBlur {
namespace {

using namespace detail;

void TwoPasses(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& horizontal,
               const Radii& vertical, Host* host, bool useJobs, PassProgress* progress) {
  WorkImage work(src.width, src.height);
  Pass(work.View(), src, shape, horizontal, Direction::kHorizontal, host, useJobs, progress);
  Pass(dst, work.View(), shape, vertical, Direction::kVertical, host, useJobs, progress);
}

ImageView RowsFrom(const ImageView& image, long y) {
  ImageView rows = image;
  rows.base = image.Row(y);
  rows.height = image.height - y;
  return rows;
}

#if defined(KRV_BUILD_FLOAT)

constexpr long kBand = 128;         // rows blurred down per step: fewer steps, each a round of jobs
constexpr int kAcrossBlock = 2;     // rows blurred across in lock step: enough to hide the sums' latency
constexpr long kColumnUnit = 16;    // a group's columns start on a 256-byte boundary
constexpr long kStreamBytes = 16L << 20;  // outputs at least this large bypass the cache

long RoundUpEven(long v) { return (v + 1) & ~1L; }

struct Sweep {
  ImageView src, dst;  // the overlap
  long width = 0, height = 0;
  WideLanes across, down;
  ImageView ring;  // ringRows rows blurred across; row y in ring row y % ringRows
  long ringRows = 0;
  WideSums* sums = nullptr;  // each column's sums down
  bool stream = false;

  const Pix* RingRow(long y) const { return ring.PixelRow<Pix>(y % ringRows); }
  // The rows blurred across before a band is blurred down: its own and the window below it,
  // an even count so that blocks of rows start on even rows (the ring's size is even too, so
  // a block never wraps).
  long AcrossEnd(long band) const { return std::min(height, RoundUpEven((band + 1) * kBand + down.whole)); }
};

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// Rows first .. end - 1 (first even) across into the ring.
template <BlurShape kShape>
void Across(const Sweep& s, long first, long end) {
  long y = first;
  for (; y + kAcrossBlock <= end; y += kAcrossBlock) {
    const ImageView in = RowsFrom(s.src, y), out = RowsFrom(s.ring, y % s.ringRows);
    BlockWide<kShape, kAcrossBlock>(RowLines{in, out, 0}, s.width, s.across, false);
  }
  for (; y < end; ++y) {
    const ImageView in = RowsFrom(s.src, y), out = RowsFrom(s.ring, y % s.ringRows);
    BlockWide<kShape, 1>(RowLines{in, out, 0}, s.width, s.across, false);
  }
}

// Output rows y0 .. y1 - 1 of columns xa .. xb - 1 down from the ring: the steps of
// BlockWide along a column, the sums carried in s.sums from the band above.
template <BlurShape kShape, bool kStream, bool kSanitise>
void Down(const Sweep& s, long y0, long y1, long xa, long xb) {
  const WideLanes& w = s.down;
  const long whole = w.whole;
  WideSums* sums = s.sums;
  long j = y0 + whole;
  if (y0 == 0) {
    const Pix* top = s.RingRow(0);
    for (long x = xa; x < xb; ++x) WideInit<kShape>(w, sums[x], LoadWide<kSanitise>(top[x]));
    j = 0;
  }
  for (; j < y1 + whole; ++j) {
    const BlurPasses::StepSamples at = BlurPasses::SamplesOfStep<kShape>(j, 0, whole, s.height);
    const Pix* in = s.RingRow(at.in);
    const Pix* middle = s.RingRow(at.middle);
    const Pix* out = s.RingRow(at.out);
    auto step = [&](long x) {
      const __m256d k = LoadWide<kSanitise>(in[x]), o = LoadWide<kSanitise>(out[x]);
      const __m256d m = kShape == BlurShape::kBox ? k : LoadWide<kSanitise>(middle[x]);
      WideStep<kShape>(w, sums[x], k, m, o);
    };
    const long y = j - whole;
    if (y < 0) {
      for (long x = xa; x < xb; ++x) step(x);
      continue;
    }
    const Pix* here = s.RingRow(y);
    float* row = &s.dst.PixelRow<Pix>(y)->alpha;
    for (long x = xa; x < xb; ++x) {
      step(x);
      const __m128 stored = WideResult<kShape>(w, sums[x], here[x]);
      if constexpr (kStream)
        _mm_stream_ps(row + 4 * x, stored);
      else
        _mm_storeu_ps(row + 4 * x, stored);
    }
  }
}

template <BlurShape kShape>
void RunSweep(const Sweep& s, Host* host, bool useJobs, PassProgress* progress) {
  const long bands = (s.height + kBand - 1) / kBand;
  const int groups = useJobs ? int(std::clamp<long>(long(BankQueue::CountProcessors()), 1, RowJobs::kMaxGroups)) : 1;
  const long units = (s.width + kColumnUnit - 1) / kColumnUnit;
  // Step 0 blurs the first rows across; step k >= 1 blurs band k - 1 down beside the next rows
  // across, each group taking a share of both.
  for (long step = 0; step <= bands; ++step) {
    const long acrossFirst = step == 0 ? 0 : s.AcrossEnd(step - 1);
    const long acrossEnd = step < bands ? s.AcrossEnd(step) : acrossFirst;
    const long blocks = (acrossEnd - acrossFirst + kAcrossBlock - 1) / kAcrossBlock;
    auto run = [&](int g) {
      const long b0 = blocks * g / groups, b1 = blocks * (g + 1) / groups;
      Across<kShape>(s, acrossFirst + b0 * kAcrossBlock, std::min(acrossFirst + b1 * kAcrossBlock, acrossEnd));
      if (step == 0) return;
      const long xa = units * g / groups * kColumnUnit, xb = std::min(units * (g + 1) / groups * kColumnUnit, s.width);
      if (xa >= xb) return;
      const long y0 = (step - 1) * kBand, y1 = std::min(s.height, step * kBand);
      // Rows blurred across by the box in every lane hold samples within 0 .. 1 only.
      const bool clean = kShape == BlurShape::kBox && !s.across.anyCopy;
      if (s.stream)
        clean ? Down<kShape, true, false>(s, y0, y1, xa, xb) : Down<kShape, true, true>(s, y0, y1, xa, xb);
      else
        clean ? Down<kShape, false, false>(s, y0, y1, xa, xb) : Down<kShape, false, true>(s, y0, y1, xa, xb);
      if (s.stream) _mm_sfence();  // the streamed rows are visible before the step reports done
    };
    if (useJobs) {
      RowJobs::RunGroups(host, groups, run);
    } else {
      if (progress) progress->progress(step, bands + 1, 0.0, 1.0);
      run(0);
    }
  }
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The sweep where both directions have one shared window; false leaves it to the passes.
bool TrySweep(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& horizontal,
              const Radii& vertical, Host* host, bool useJobs, PassProgress* progress) {
  const Lanes across = PlanLanes(shape, horizontal), down = PlanLanes(shape, vertical);
  if (!SharedWindow(across) || !SharedWindow(down)) return false;
  Sweep s;
  s.src = src;
  s.dst = dst;
  s.width = src.width;
  s.height = src.height;
  s.across = Widen(across, shape);
  s.down = Widen(down, shape);
  // Live at once: the band going down with the window around it, and the next band going
  // across (a block of rows more for the even starts).
  const long live = 2 * kBand + 2 * s.down.whole + 2 * kAcrossBlock;
  s.ringRows = live < s.height ? RoundUpEven(live) : s.height;
  WorkImage ring(s.width, s.ringRows);
  s.ring = ring.View();
  const std::unique_ptr<WideSums[]> sums(new WideSums[size_t(s.width)]);
  s.sums = sums.get();
  s.stream = Aligned16(dst) && s.width * s.height * long(sizeof(Pix)) >= kStreamBytes;
  if (shape == BlurShape::kBox)
    RunSweep<BlurShape::kBox>(s, host, useJobs, progress);
  else
    RunSweep<BlurShape::kTriangle>(s, host, useJobs, progress);
  return true;
}

#endif

}  // namespace

void Blur(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& horizontal, const Radii& vertical,
          Host* host, bool useJobs, PassProgress* progress) {
  if (!dst.Holds(kBuildBitsPerPixel) || !src.Holds(kBuildBitsPerPixel)) return;
  ImageView in = src, out = dst;
  in.width = out.width = std::min(src.width, dst.width);
  in.height = out.height = std::min(src.height, dst.height);
#if defined(KRV_BUILD_FLOAT)
  if (TrySweep(out, in, shape, horizontal, vertical, host, useJobs, progress)) return;
#endif
  TwoPasses(out, in, shape, horizontal, vertical, host, useJobs, progress);
}

}  // namespace FourChannelBlur
