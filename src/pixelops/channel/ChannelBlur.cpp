/*
 * Blurs a channel by filtering along rows twice, each pass turning the picture on its side so that
 * the second one sets it upright again. blur first offers float data to the sweeps that need no
 * work buffer and falls back to the two passes when they decline. blurPass either splits a pass
 * into groups through ChannelBlurPassProcess, which calls back into blurPassMP, or runs it whole;
 * both ways end in RunPass. The subclasses supply just the kernel shape and the choice between
 * float and integer arithmetic.
 */
#include "pixelops/channel/ChannelBlur.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "image/queue/BankQueue.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/channel/ChannelPassPlan.h"
#include "pixelops/channel/ChannelSweep.h"
#include "pixelops/maputil/RowJobs.h"
#include "host/Host.h"

namespace {

template <typename T>
constexpr bool kFloatElements = std::is_floating_point_v<T>;

// The destination's range, within what the element type can hold.
template <typename T>
void ElementRange(const ChannelBuffer<T>& destination, int64_t& minimum, int64_t& maximum) {
  // The maximum is clamped from the already limited minimum upward, so the range can't turn inside
  // out. For uint8_t, limits of 0 and 1024 become 0 and 255; limits of 10 and 5 become 10 and 10.
  const int64_t lo = std::numeric_limits<T>::lowest(), hi = std::numeric_limits<T>::max();
  minimum = std::clamp<int64_t>(destination.minimum(), lo, hi);
  maximum = std::clamp<int64_t>(destination.maximum(), minimum, hi);
}

}  // namespace

template <typename T>
ChannelBlur<T>::ChannelBlur(PassProgress* progress, ChannelBuffer<T>& destination, const ChannelBuffer<T>& source,
                            Host* host)
    : mSource(source),
      mDestination(destination),
      mProgress(progress),
      mHost(host) {
  // Decided once here; without a host the member keeps its false default and no pass creates jobs.
  if (host) mMultiProcessing = host->GetBankQueue() != nullptr;
}

template <typename T>
ChannelBlur<T>::~ChannelBlur() = default;

template <typename T>
ChannelBuffer<T>& ChannelBlur<T>::Work() {
  if (!mWork) mWork = std::make_unique<ChannelBuffer<T>>(mSource.height(), mSource.width());
  return *mWork;
}

template <typename T>
void ChannelBlur<T>::blur(float horizontal, float vertical) {
  if constexpr (kFloatElements<T>) {
    const bool box = Shape() == BlurShape::kBox;
    if (box && horizontal >= kMinRadius && vertical >= kMinRadius &&
        UprightBox::Blur(mDestination.View(), mSource.View(), horizontal, vertical, mHost, mMultiProcessing,
                         mUprightScratch))
      return;
    // The passes' samples without the work buffer, where no rows are to be told on the
    // calling thread (the float box tells none).
    if ((mMultiProcessing || !mProgress || box) &&
        ChannelSweep::Blur(mDestination.View(), mSource.View(), Shape(), horizontal, vertical, mHost,
                           mMultiProcessing))
      return;
  }
  ChannelBuffer<T>& work = Work();
  // The first pass clamps to the work buffer's limits, not the destination's, so they have to be
  // copied before it runs. An int32_t buffer starts with a maximum of 1: without this line a matte
  // counting to 1024 would be flattened to 0 and 1. Copying on each call also follows limits
  // changed since the last one.
  work.SetLimits(mDestination.maximum(), mDestination.minimum());
  if (horizontal >= kMinRadius)
    blurPass(work, mSource, horizontal);
  else
    CopyTransposed(work, mSource);
  // A direction with nothing to blur still has to be transposed, or the result would stay on its
  // side.
  if (vertical >= kMinRadius)
    blurPass(mDestination, work, vertical);
  else
    CopyTransposed(mDestination, work);
}

template <typename T>
void ChannelBlur<T>::CopyTransposed(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source) {
  const long rows = std::min(source.height(), destination.width());
  const long columns = std::min(source.width(), destination.height());
  if (!source.data() || !destination.data()) return;
  constexpr long kTile = 32;  // 32 x 32 floats: both tiles stay in the first-level cache
  for (long y0 = 0; y0 < rows; y0 += kTile) {
    const long y1 = std::min(y0 + kTile, rows);
    for (long x0 = 0; x0 < columns; x0 += kTile) {
      const long x1 = std::min(x0 + kTile, columns);
      for (long x = x0; x < x1; ++x) {
        T* out = destination.Row(x);
        for (long y = y0; y < y1; ++y) out[y] = source.Row(y)[x];
      }
    }
  }
}

template <typename T>
void ChannelBlur<T>::blurPass(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius) {
  if (mMultiProcessing) {
    // A negative height is raised to 0 first, as -1 would turn into 4294967295 lines. Process
    // waits for its groups, so this local object outlives them and the work buffer is complete
    // before the vertical pass reads it.
    ChannelBlurPassProcess<T> process(mHost, *this, unsigned(std::max(source.height(), 0)), destination, source,
                                      radius);
    process.Process();
    return;
  }
  const bool useFloat = NeedsFloat(destination, radius);
  // On the calling thread every pass tells its rows but the float box, which is quick.
  const bool report = !(useFloat && Shape() == BlurShape::kBox);
  RunPass(useFloat, destination, source, radius, 0, source.height(), report);
}

template <typename T>
void ChannelBlur<T>::blurPassMP(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius,
                                long first, long end) {
  // Each group repeats the choice of arithmetic, but it depends on the destination's limits and
  // the radius alone, so all groups of a pass agree. No rows are reported, since this runs on the
  // workers.
  RunPass(NeedsFloat(destination, radius), destination, source, radius, first, end, false);
}

template <typename T>
void ChannelBlur<T>::blurPassFloat(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius,
                                   long first, long end) {
  RunPass(true, destination, source, radius, first, end, false);
}

template <typename T>
void ChannelBlur<T>::blurPassInt(ChannelBuffer<T>& destination, const ChannelBuffer<T>& source, float radius,
                                 long first, long end) {
  RunPass(false, destination, source, radius, first, end, false);
}

template <typename T>
void ChannelBlur<T>::RunPass(bool useFloat, ChannelBuffer<T>& destination, const ChannelBuffer<T>& source,
                             float radius, long first, long end, bool reportProgress) {
  const ImageView dst = destination.View(), src = source.View();
  if (!dst.HasPixels() || !src.HasPixels()) return;
  // The whole source height, even when first and end cover a part of it. Both passes of a blur
  // report over the same 0.0 to 1.0 span.
  const long total = source.height();
  const BlurPasses::RowProgress report = [&](long row) {
    if (mProgress) mProgress->progress(row, total, 0.0, 1.0);
  };
  const BlurPasses::RowProgress* progress = reportProgress && mProgress ? &report : nullptr;
  const bool box = Shape() == BlurShape::kBox;
  int64_t minimum = 0, maximum = 0;
  // Float elements skip this because their lowest and largest values don't fit int64_t; the plan
  // then gets 0 for both limits.
  if constexpr (!kFloatElements<T>) ElementRange(destination, minimum, maximum);
  const ChannelPasses::PassPlan<T> plan = ChannelPasses::PlanPass<T>(Shape(), radius, useFloat, minimum, maximum);
  // The plan's own flag decides from here on, not the argument. The shape is turned into a
  // template argument, so each kernel gets its own instance of the row driver.
  if (plan.useFloat) {
    if (box)
      BlurPasses::RunPass<BlurShape::kBox, T>(dst, src, first, end, plan.split, plan.floatArith, progress, 0);
    else
      BlurPasses::RunPass<BlurShape::kTriangle, T>(dst, src, first, end, plan.split, plan.floatArith, progress, 0);
    return;
  }
  if (box)
    BlurPasses::RunPass<BlurShape::kBox, T>(dst, src, first, end, plan.split, plan.intArith, progress, 0);
  else
    BlurPasses::RunPass<BlurShape::kTriangle, T>(dst, src, first, end, plan.split, plan.intArith, progress, 0);
}

template <typename T>
bool ChannelBoxBlur<T>::NeedsFloat(const ChannelBuffer<T>&, float) const {
  return kFloatElements<T>;
}

template <typename T>
bool ChannelTriangleBlur<T>::NeedsFloat(const ChannelBuffer<T>& buffer, float radius) const {
  if constexpr (kFloatElements<T>) {
    return true;
  } else {
    // The buffer is the one the pass writes; in the horizontal pass that is the work buffer with
    // its copied limits, so both directions are judged by the same maximum. With a maximum of
    // 1000000, radius 40 gives 1.6e9 and stays integer, while radius 50 gives 2.5e9, beyond 2^31,
    // and goes to float.
    return ChannelPasses::TriangleNeedsFloat(buffer.maximum(), radius);
  }
}

template <typename T>
ChannelBlurPassProcess<T>::ChannelBlurPassProcess(Host* host, ChannelBlur<T>& blur, unsigned lines,
                                                  ChannelBuffer<T>& destination, const ChannelBuffer<T>& source,
                                                  float radius)
    : LineGroup(host), mBlur(blur), mPassDestination(destination), mPassSource(source), mRadius(radius) {
  const int processors = int(std::min<unsigned long>(BankQueue::CountProcessors(), kMaxGroups));
  const std::vector<RowJobs::RowGroup> groups = RowJobs::SplitRows(long(lines), processors, BlurPasses::kBlock);
  mLineCount = int32_t(lines);
  // Fewer groups than processors may come back; the second cap bounds the index g whatever the
  // split returns.
  mGroupCount = int32_t(std::min<size_t>(groups.size(), kMaxGroups));
  for (int g = 0; g < mGroupCount; ++g) {
    mFirstLine[g] = int32_t(groups[size_t(g)].first);
    // Stored inclusive, while the passes take an exclusive end: a group of rows 0 to 32 exclusive
    // is kept as 0 and 31, and Process adds the 1 back.
    mLastLine[g] = int32_t(groups[size_t(g)].end - 1);
  }
  mSetUp = true;
}

template <typename T>
bool ChannelBlurPassProcess<T>::Process() {
  // The groups share both buffers without locking: source row a is written to destination column a
  // alone, and the groups hold separate rows.
  RowJobs::RunGroups(GetHost(), mGroupCount, [&](int g) {
    mBlur.blurPassMP(mPassDestination, mPassSource, mRadius, mFirstLine[g], long(mLastLine[g]) + 1);
  });
  // The value says nothing about success; failures leave as exceptions, and blurPass ignores the
  // result.
  return false;
}

// The member bodies are in this source file, so an element type used elsewhere needs its instances
// here, matched by the extern declarations in the header.
template class ChannelBlur<float>;
template class ChannelBoxBlur<float>;
template class ChannelTriangleBlur<float>;
template class ChannelBlurPassProcess<float>;
template class ChannelBlur<uint8_t>;
template class ChannelBoxBlur<uint8_t>;
template class ChannelTriangleBlur<uint8_t>;
template class ChannelBlurPassProcess<uint8_t>;
template class ChannelBlur<uint16_t>;
template class ChannelBoxBlur<uint16_t>;
template class ChannelTriangleBlur<uint16_t>;
template class ChannelBlurPassProcess<uint16_t>;
template class ChannelBlur<int32_t>;
template class ChannelBoxBlur<int32_t>;
template class ChannelTriangleBlur<int32_t>;
template class ChannelBlurPassProcess<int32_t>;
