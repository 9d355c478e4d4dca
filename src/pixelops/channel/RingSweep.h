#pragma once

// The float build's sweep of a separable blur through a ring of rows (see FourChannelBlur::Blur):
// bands of rows go across into the ring ahead of the bands going down out of it, each column
// of four lanes carrying its sums from band to band (see SweepSchedule). Only the
// four-channel blur's and the one-channel blur's sweeps include this.

#if defined(KRV_BUILD_FLOAT)

#include <algorithm>
#include <memory>

#include "image/queue/BankQueue.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/FourChannelKernels.h"
#include "pixelops/channel/SweepSchedule.h"
#include "pixelops/maputil/RowJobs.h"

namespace FourChannelBlur::detail {

inline constexpr long kSweepColumnUnit = 16;     // a group's columns start on a 256-byte boundary
inline constexpr long kSweepStreamBytes = 16L << 20;  // outputs at least this large bypass the cache

// The ring and the sums of one sweep. Columns are of pixels: four lanes each.
struct RingSweep {
  long columns = 0;
  SweepShape shape;  // its height, bands, window down (down.whole), blocks across, ring
  WideLanes down;
  // ringRows rows blurred across, row y in ring row y % ringRows, holding samples as the pass
  // down loads them: sanitised in the lanes it blurs.
  ImageView ring;
  long ringRows = 0;
  WideSums* sums = nullptr;  // each column's sums down
  ImageView dst;
  long tailLanes = 4;  // lanes of the last column that dst holds
  bool stream = false;

  long Height() const { return shape.height; }
  const Pix* RingRow(long y) const { return ring.PixelRow<Pix>(y % ringRows); }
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
  // Sizes the ring for the sweep's shape.
  explicit RingStorage(RingSweep& s, long extraRows = 0, long extraWidth = 0) {
    s.ringRows = s.shape.RingRows();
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

#include "platform/cpu/Avx2Begin.h"

// Output rows y0 .. y1 - 1 of columns xa .. xb - 1 down from the ring: the steps of
// BlockWide along a column, the sums carried in s.sums from the band above.
template <BlurShape kShape, bool kStream>
void SweepDown(const RingSweep& sweep, long y0, long y1, long xa, long xb) {
  // Local copies: the vector stores may alias anything, and would otherwise have every
  // constant and row address loaded again at each step.
  const RingSweep s = sweep;
  const WideLanes w = s.down;
  const long whole = w.whole;
  WideSums* sums = s.sums;
  // The last column of the image may hold fewer lanes than four: its stores are masked.
  const bool tail = xb == s.columns && s.tailLanes < 4;
  const long full = tail ? xb - 1 : xb;
  const __m128i tailMask = _mm_cmpgt_epi32(_mm_set1_epi32(int(s.tailLanes)), _mm_setr_epi32(0, 1, 2, 3));
  long j = y0 + whole;
  if (y0 == 0) {
    const Pix* top = s.RingRow(0);
    for (long x = xa; x < xb; ++x) WideInit<kShape>(w, sums[x], LoadWide<false>(top[x]));
    j = 0;
  }
  for (; j < y1 + whole; ++j) {
    const BlurPasses::StepSamples at = BlurPasses::SamplesOfStep<kShape>(j, 0, whole, s.Height());
    const Pix* in = s.RingRow(at.in);
    const Pix* middle = s.RingRow(at.middle);
    const Pix* out = s.RingRow(at.out);
    auto step = [&](long x) {
      const __m256d k = LoadWide<false>(in[x]), o = LoadWide<false>(out[x]);
      const __m256d m = kShape == BlurShape::kBox ? k : LoadWide<false>(middle[x]);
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
    SweepDown<kShape, true>(s, y0, y1, xa, xb);
    _mm_sfence();  // the streamed rows are visible before the step reports done
  } else {
    SweepDown<kShape, false>(s, y0, y1, xa, xb);
  }
}

#include "platform/cpu/Avx2End.h"

// The groups a sweep's steps run as.
inline int SweepGroups(bool useJobs) {
  return useJobs ? int(std::clamp<long>(long(BankQueue::CountProcessors()), 1, RowJobs::kMaxGroups)) : 1;
}

// The bands across and down as one round of jobs (see SweepSchedule), or one after the other
// on the calling thread, telling progress (which may be null) task by task. across(first,
// end, group) blurs rows first .. end - 1 (first on a block) into the ring, group naming the
// job.
template <BlurShape kShape, typename Across>
void RunRingSweep(const RingSweep& s, Host* host, bool useJobs, PassProgress* progress, const Across& across) {
  // Half as many strips down, and tasks across per band, as jobs: longer tasks, fewer handed
  // from job to job, while the jobs not going down take the rows across.
  const int jobs = SweepGroups(useJobs);
  SweepSchedule schedule(s.shape, (jobs + 1) / 2);
  const int parts = schedule.Parts();
  const long units = (s.columns + kSweepColumnUnit - 1) / kSweepColumnUnit, band = s.shape.band;
  auto run = [&](const SweepSchedule::Task& task, int group) {
    if (task.across) {
      if (task.first < task.end) across(task.first, task.end, group);
      return;
    }
    const long xa = units * task.part / parts * kSweepColumnUnit;
    const long xb = std::min(units * (task.part + 1) / parts * kSweepColumnUnit, s.columns);
    if (xa < xb) SweepDownColumns<kShape>(s, task.index * band, std::min(s.Height(), (task.index + 1) * band), xa, xb);
  };
  auto job = [&](int group) {
    int strip = group % parts;  // the jobs start on strips of their own
    try {
      for (SweepSchedule::Task task; schedule.Next(task, strip);) {
        if (!useJobs && progress) progress->progress(schedule.BandsDown(), schedule.Bands(), 0.0, 1.0);
        run(task, group);
        schedule.Done(task);
      }
    } catch (...) {
      schedule.Abandon();
      throw;
    }
  };
  if (useJobs)
    RowJobs::RunGroups(host, jobs, job);
  else
    job(0);
}

}  // namespace FourChannelBlur::detail

#endif
