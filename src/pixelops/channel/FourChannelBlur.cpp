#include "pixelops/channel/FourChannelBlur.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <type_traits>

#include "image/queue/BankQueue.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/ChannelStorage.h"
#include "pixelops/channel/FourChannelKernels.h"
#include "pixelops/maputil/RowJobs.h"

namespace FourChannelBlur {
namespace {

using namespace detail;

// --- Any lanes: each channel's own scalar arithmetic -------------------------------------

struct LaneSums {
  FloatArith::Acc f[3];
  IntArith::Acc i[3];
};

template <BlurShape kShape>
void InitLane(const Lane& lane, LaneSums& sums, T first) {
  const long whole = lane.whole;
  if (lane.plan.useFloat) {
    const FloatArith::Sample p = FloatArith::Load(first);
    if constexpr (kShape == BlurShape::kBox)
      lane.plan.floatArith.BoxInit(sums.f[0], sums.f[1], p, whole);
    else
      lane.plan.floatArith.TriInit(sums.f[0], sums.f[1], sums.f[2], p, whole);
  } else {
    const IntArith::Sample p = IntArith::Load(first);
    if constexpr (kShape == BlurShape::kBox)
      lane.plan.intArith.BoxInit(sums.i[0], sums.i[1], p, whole);
    else
      lane.plan.intArith.TriInit(sums.i[0], sums.i[1], sums.i[2], p, whole);
  }
}

template <BlurShape kShape>
void StepLane(const Lane& lane, LaneSums& sums, T in, T middle, T out) {
  if (lane.plan.useFloat) {
    const FloatArith& a = lane.plan.floatArith;
    if constexpr (kShape == BlurShape::kBox)
      a.BoxStep(sums.f[0], sums.f[1], FloatArith::Load(in), FloatArith::Load(out));
    else
      a.TriStep(sums.f[0], sums.f[1], sums.f[2], FloatArith::Load(in), FloatArith::Load(middle),
                FloatArith::Load(out));
  } else {
    const IntArith& a = lane.plan.intArith;
    if constexpr (kShape == BlurShape::kBox)
      a.BoxStep(sums.i[0], sums.i[1], IntArith::Load(in), IntArith::Load(out));
    else
      a.TriStep(sums.i[0], sums.i[1], sums.i[2], IntArith::Load(in), IntArith::Load(middle), IntArith::Load(out));
  }
}

template <BlurShape kShape>
T StoreLane(const Lane& lane, const LaneSums& sums, T source) {
  constexpr int kResult = kShape == BlurShape::kBox ? 0 : 2;
  T out{};
  if (lane.plan.useFloat)
    lane.plan.floatArith.Store(sums.f[kResult], source, out);
  else
    lane.plan.intArith.Store(sums.i[kResult], source, out);
  return out;
}

// Outputs 0 .. outputs - 1 of kLines lines, each lane stepping through its own window (lane s
// takes step j = x + whole_s for output x, as the one-channel pass does from a start at
// sample 0).
template <BlurShape kShape, int kLines, typename Lines>
void BlockAnyLanes(const Lines& lines, long outputs, const Lanes& lanes) {
  const long length = lines.Length();
  LaneSums sums[4][kLines];
  long lead = 0;
  for (size_t s = 0; s < 4; ++s) {
    if (lanes[s].copy) continue;
    lead = std::max(lead, lanes[s].whole);
    for (int b = 0; b < kLines; ++b) InitLane<kShape>(lanes[s], sums[s][b], Element(lines.At(b, 0), s));
  }
  for (long x = -lead; x < outputs; ++x) {
    for (size_t s = 0; s < 4; ++s) {
      const Lane& lane = lanes[s];
      const long j = x + lane.whole;
      if (lane.copy || j < 0) continue;
      const BlurPasses::StepSamples at = BlurPasses::SamplesOfStep<kShape>(j, 0, lane.whole, length);
      for (int b = 0; b < kLines; ++b)
        StepLane<kShape>(lane, sums[s][b], Element(lines.At(b, at.in), s), Element(lines.At(b, at.middle), s),
                         Element(lines.At(b, at.out), s));
    }
    if (x < 0) continue;
    alignas(64) Pix values[kLines];
    for (int b = 0; b < kLines; ++b)
      for (size_t s = 0; s < 4; ++s) {
        const T source = Element(lines.At(b, x), s);
        Element(values[b], s) = lanes[s].copy ? source : StoreLane<kShape>(lanes[s], sums[s][b], source);
      }
    lines.template Write<kLines>(x, values);
  }
}

// Lines first .. end-1 of a pass, in blocks of kLines.
template <BlurShape kShape, int kLines, typename Lines>
void RunLines(const ImageView& dst, const ImageView& src, const Lanes& lanes, long first, long end, long outputs,
              PassProgress* progress, long total) {
  // Blocks of kLines lines, then single lines; block(lines per block, first line).
  auto blocks = [&](auto&& block) {
    long l = first;
    for (; l + kLines <= end; l += kLines) {
      if (progress)
        for (long k = l; k < l + kLines; ++k) progress->progress(k, total, 0.0, 1.0);
      block(std::integral_constant<int, kLines>{}, l);
    }
    for (; l < end; ++l) {
      if (progress) progress->progress(l, total, 0.0, 1.0);
      block(std::integral_constant<int, 1>{}, l);
    }
    _mm_sfence();  // the streamed lines are visible before the pass reports done
  };
#if defined(KRV_BUILD_FLOAT)
  if (SharedWindow(lanes)) {
    const WideLanes wide = Widen(lanes, kShape);
    const bool stream = Aligned16(dst);
    blocks([&](auto n, long l) { BlockWide<kShape, decltype(n)::value>(Lines{src, dst, l}, outputs, wide, stream); });
    return;
  }
#endif
  blocks([&](auto n, long l) { BlockAnyLanes<kShape, decltype(n)::value>(Lines{src, dst, l}, outputs, lanes); });
}

}  // namespace

void Pass(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& radius, Direction direction,
          Host* host, bool useJobs, PassProgress* progress) {
  if (!dst.Holds(kBuildBitsPerPixel) || !src.Holds(kBuildBitsPerPixel)) return;
  const Lanes lanes = PlanLanes(shape, radius);
  const bool horizontal = direction == Direction::kHorizontal;
  const long width = std::min(src.width, dst.width), height = std::min(src.height, dst.height);
  const long lines = horizontal ? height : width, outputs = horizontal ? width : height;
  if (lines <= 0 || outputs <= 0) return;
  // Rows go eight in lock step (enough to hide the sums' latency, few enough streams for the
  // hardware to follow); columns in blocks of 64, a kilobyte of each float row.
  constexpr int kRowBlock = 8, kColumnBlock = 64;
  auto run = [&](long first, long end, PassProgress* tell) {
    if (horizontal) {
      if (shape == BlurShape::kBox)
        RunLines<BlurShape::kBox, kRowBlock, RowLines>(dst, src, lanes, first, end, outputs, tell, lines);
      else
        RunLines<BlurShape::kTriangle, kRowBlock, RowLines>(dst, src, lanes, first, end, outputs, tell, lines);
    } else {
      if (shape == BlurShape::kBox)
        RunLines<BlurShape::kBox, kColumnBlock, ColumnLines>(dst, src, lanes, first, end, outputs, tell, lines);
      else
        RunLines<BlurShape::kTriangle, kColumnBlock, ColumnLines>(dst, src, lanes, first, end, outputs, tell, lines);
    }
  };
  if (!useJobs) {
    run(0, lines, progress);
    return;
  }
  // Whole blocks to each group: a group ending mid-block would walk its last lines one by one.
  const long block = horizontal ? kRowBlock : kColumnBlock, blocks = (lines + block - 1) / block;
  const long groups = std::min<long>({long(BankQueue::CountProcessors()), long(RowJobs::kMaxGroups), blocks});
  RowJobs::RunGroups(host, int(groups), [&](int g) {
    run(blocks * g / groups * block, std::min(blocks * (g + 1) / groups * block, lines), nullptr);
  });
}

namespace {

// The last scratch block given back, kept for the next render: fresh pages cost a fault and a
// clear each, about as much as a box pass over them. One block at most; a render that finds
// it taken or too small allocates its own.
class ScratchSlot {
 public:
  ~ScratchSlot() { FreeChannelStorage(mBlock); }
  void* Take(size_t bytes) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mBlock || mBytes < bytes) return nullptr;
    void* block = mBlock;
    mBlock = nullptr;
    return block;
  }
  // Keeps the block, or frees it when one is kept already.
  void Give(void* block, size_t bytes) {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (!mBlock || mBytes < bytes) std::swap(block, mBlock), std::swap(bytes, mBytes);
    }
    FreeChannelStorage(block);
  }

 private:
  std::mutex mMutex;
  void* mBlock = nullptr;
  size_t mBytes = 0;
};

ScratchSlot& Slot() {
  static ScratchSlot slot;
  return slot;
}

}  // namespace

WorkImage::WorkImage(long width, long height) {
  if (width <= 0 || height <= 0) return;
  const long rowBytes = (width * long(sizeof(Pix)) + 63) / 64 * 64;
  mBytes = size_t(rowBytes) * size_t(height);
  mData = Slot().Take(mBytes);
  if (!mData) mData = AllocateChannelStorage(mBytes, false);
  mView.base = static_cast<uint8_t*>(mData);
  mView.rowBytes = rowBytes;
  mView.width = width;
  mView.height = height;
  mView.bitsPerPixel = kBuildBitsPerPixel;
}

WorkImage::~WorkImage() {
  if (mData) Slot().Give(mData, mBytes);
}

}  // namespace FourChannelBlur
