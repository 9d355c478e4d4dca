#pragma once

// The float build's sweep of a separable blur through a ring of rows (see FourChannelBlur::Blur):
// each step blurs the next band of rows across into the ring while the band above is blurred
// down out of it, each column of four lanes carrying its sums from step to step. Only the
// four-channel blur's and the one-channel blur's sweeps include this.

#if defined(KRV_BUILD_FLOAT)

#include <algorithm>
#include <memory>

#include "image/queue/BankQueue.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/FourChannelKernels.h"
#include "pixelops/maputil/RowJobs.h"

namespace FourChannelBlur::detail {

inline constexpr long kSweepBand = 128;          // rows blurred down per step: each step is a round of jobs
inline constexpr long kSweepColumnUnit = 16;     // a group's columns start on a 256-byte boundary
inline constexpr long kSweepStreamBytes = 16L << 20;  // outputs at least this large bypass the cache

// The ring and the sums of one sweep. Columns are of pixels: four lanes each.
struct RingSweep {
  long columns = 0, height = 0;
  long acrossBlock = 1;  // rows blurred across together; the ring and each step's rows align to it
  WideLanes down;
  ImageView ring;  // ringRows rows blurred across; row y in ring row y % ringRows
  long ringRows = 0;
  WideSums* sums = nullptr;  // each column's sums down
  ImageView dst;
  long tailLanes = 4;  // lanes of the last column that dst holds
  bool stream = false;
  bool clean = false;  // the ring holds box results only: samples within 0 .. 1

  const Pix* RingRow(long y) const { return ring.PixelRow<Pix>(y % ringRows); }
  // The rows blurred across before a band is blurred down: its own and the window below.
  long AcrossEnd(long band) const {
    const long end = (band + 1) * kSweepBand + down.whole;
    return std::min(height, (end + acrossBlock - 1) / acrossBlock * acrossBlock);
  }
};

inline ImageView RowsFrom(const ImageView& image, long y) {
  ImageView rows = image;
  rows.base = image.Row(y);
  rows.height = image.height - y;
  return rows;
}

// Storage for a sweep's ring, its sums and scratch rows of the caller's (extraRows rows of
// extraWidth pixels), in one block kept for the next sweep.
class RingStorage {
 public:
  // Sizes the ring for the window down (whole) and the block across.
  RingStorage(RingSweep& s, long whole, long extraRows = 0, long extraWidth = 0) {
    // Live at once: the band going down with the window around it, and the next band going
    // across (a block of rows more for the aligned starts).
    const long live = 2 * kSweepBand + 2 * whole + 2 * s.acrossBlock;
    s.ringRows = live < s.height ? (live + s.acrossBlock - 1) / s.acrossBlock * s.acrossBlock : s.height;
    auto lines = [](long bytes) { return (bytes + 63) / 64 * 64; };
    const long ringRowBytes = lines(s.columns * long(sizeof(Pix))), extraRowBytes = lines(extraWidth * long(sizeof(Pix)));
    const long ringBytes = ringRowBytes * s.ringRows, sumBytes = lines(s.columns * long(sizeof(WideSums)));
    // One row of the block holds everything, each part on a 64-byte line.
    mBlock = std::make_unique<WorkImage>((ringBytes + sumBytes + extraRowBytes * extraRows) / long(sizeof(Pix)), 1);
    uint8_t* base = mBlock->View().base;
    s.ring = ImageView{base, ringRowBytes, s.columns, s.ringRows, kBuildBitsPerPixel};
    s.sums = reinterpret_cast<WideSums*>(base + ringBytes);
    mExtra = ImageView{base + ringBytes + sumBytes, extraRowBytes, extraWidth, extraRows, kBuildBitsPerPixel};
  }
  const ImageView& Extra() const { return mExtra; }

 private:
  std::unique_ptr<WorkImage> mBlock;
  ImageView mExtra;
};

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// Output rows y0 .. y1 - 1 of columns xa .. xb - 1 down from the ring: the steps of
// BlockWide along a column, the sums carried in s.sums from the band above.
template <BlurShape kShape, bool kStream, bool kSanitise>
void SweepDown(const RingSweep& s, long y0, long y1, long xa, long xb) {
  const WideLanes& w = s.down;
  const long whole = w.whole;
  WideSums* sums = s.sums;
  // The last column of the image may hold fewer lanes than four: its stores are masked.
  const bool tail = xb == s.columns && s.tailLanes < 4;
  const long full = tail ? xb - 1 : xb;
  const __m128i tailMask = _mm_cmpgt_epi32(_mm_set1_epi32(int(s.tailLanes)), _mm_setr_epi32(0, 1, 2, 3));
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
    float* row = reinterpret_cast<float*>(s.dst.Row(y));
    for (long x = xa; x < full; ++x) {
      step(x);
      const __m128 stored = WideResult<kShape>(w, sums[x], here[x]);
      if constexpr (kStream)
        _mm_stream_ps(row + 4 * x, stored);
      else
        _mm_storeu_ps(row + 4 * x, stored);
    }
    if (tail) {
      step(full);
      _mm_maskstore_ps(row + 4 * full, tailMask, WideResult<kShape>(w, sums[full], here[full]));
    }
  }
}

template <BlurShape kShape>
void SweepDownColumns(const RingSweep& s, long y0, long y1, long xa, long xb) {
  if (s.stream) {
    s.clean ? SweepDown<kShape, true, false>(s, y0, y1, xa, xb) : SweepDown<kShape, true, true>(s, y0, y1, xa, xb);
    _mm_sfence();  // the streamed rows are visible before the step reports done
  } else {
    s.clean ? SweepDown<kShape, false, false>(s, y0, y1, xa, xb) : SweepDown<kShape, false, true>(s, y0, y1, xa, xb);
  }
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// The groups a sweep's steps run as.
inline int SweepGroups(bool useJobs) {
  return useJobs ? int(std::clamp<long>(long(BankQueue::CountProcessors()), 1, RowJobs::kMaxGroups)) : 1;
}

// The steps: step 0 blurs the first rows across; step k >= 1 blurs band k - 1 down beside the
// next rows across, each group taking a share of both. across(first, end, group) blurs rows
// first .. end - 1 (first on a block) into the ring.
template <BlurShape kShape, typename Across>
void RunRingSweep(const RingSweep& s, Host* host, bool useJobs, PassProgress* progress, const Across& across) {
  const long bands = (s.height + kSweepBand - 1) / kSweepBand;
  const int groups = SweepGroups(useJobs);
  const long units = (s.columns + kSweepColumnUnit - 1) / kSweepColumnUnit;
  for (long step = 0; step <= bands; ++step) {
    const long acrossFirst = step == 0 ? 0 : s.AcrossEnd(step - 1);
    const long acrossEnd = step < bands ? s.AcrossEnd(step) : acrossFirst;
    const long blocks = (acrossEnd - acrossFirst + s.acrossBlock - 1) / s.acrossBlock;
    auto run = [&](int g) {
      const long b0 = blocks * g / groups, b1 = blocks * (g + 1) / groups;
      if (b0 < b1)
        across(acrossFirst + b0 * s.acrossBlock, std::min(acrossFirst + b1 * s.acrossBlock, acrossEnd), g);
      if (step == 0) return;
      const long xa = units * g / groups * kSweepColumnUnit;
      const long xb = std::min(units * (g + 1) / groups * kSweepColumnUnit, s.columns);
      if (xa < xb) SweepDownColumns<kShape>(s, (step - 1) * kSweepBand, std::min(s.height, step * kSweepBand), xa, xb);
    };
    if (useJobs) {
      RowJobs::RunGroups(host, groups, run);
    } else {
      if (progress) progress->progress(step, bands + 1, 0.0, 1.0);
      run(0);
    }
  }
}

}  // namespace FourChannelBlur::detail

#endif
