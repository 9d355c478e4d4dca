#include "pixelops/channel/FourChannelBlur.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <type_traits>

#include <immintrin.h>

#include "image/BuildPixel.h"
#include "image/queue/BankQueue.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/channel/ChannelBuffer.h"
#include "pixelops/channel/ChannelPassPlan.h"
#include "pixelops/channel/ChannelStorage.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/cpu/CpuFeatures.h"

namespace FourChannelBlur {
namespace {

using T = BuildChannel;
using FloatArith = ChannelPasses::FloatArith<T>;
using IntArith = ChannelPasses::IntArith<T>;
constexpr bool kFloatElements = std::is_floating_point_v<T>;
constexpr int32_t kMaximum = ChannelLimits<T>::kMaximum;  // a channel buffer's own range
constexpr float kMinRadius = ChannelBlur<T>::kMinRadius;  // below it a pass is a copy

// One channel's share of a pass: passed through, or blurred as its plan says.
struct Lane {
  bool copy = true;
  long whole = 0;
  ChannelPasses::PassPlan<T> plan;
};
using Lanes = std::array<Lane, 4>;

Lanes PlanLanes(BlurShape shape, const Radii& radius) {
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

inline T Element(const Pix& p, size_t s) { return reinterpret_cast<const T*>(&p)[s]; }
inline T& Element(Pix& p, size_t s) { return reinterpret_cast<T*>(&p)[s]; }

// The lines of a pass: kLines neighbouring rows (horizontal) or columns (vertical) from the
// first one; At(b, i) is sample i along line b, Write(x, values) stores output x of every line.
struct RowLines {
  const ImageView& src;
  const ImageView& dst;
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
};

struct ColumnLines {
  const ImageView& src;
  const ImageView& dst;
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
};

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

// --- Float pixels whose blurred lanes share one window: the four lanes in one vector -----

#if defined(KRV_BUILD_FLOAT)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// The per-lane constants of FloatArith, four at a time; a passed-through lane computes
// harmless sums that its store replaces by the source.
struct WideLanes {
  long whole = 0;
  __m256d keep, fraction, invNorm, lower, upper;
  __m256d init0, init1, init2;  // the Init weights of the first sample
  __m128 copy;                  // all ones in a passed-through lane
  bool anyCopy = false;
  bool stream = false;          // the destination's pixels lie on 16-byte boundaries
};

WideLanes Widen(const Lanes& lanes, BlurShape shape, const ImageView& dst) {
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
  w.stream = ((reinterpret_cast<uintptr_t>(dst.base) | uintptr_t(dst.rowBytes)) & 15) == 0;
  return w;
}

// FloatArith::Load on the four samples of a pixel, widened.
[[gnu::always_inline]] inline __m256d LoadWide(const Pix& p) {
  return _mm256_cvtps_pd(ChannelPasses::SanitiseSamples(_mm_loadu_ps(&p.alpha)));
}

template <BlurShape kShape, int kLines, typename Lines>
void BlockWide(const Lines& lines, long outputs, const WideLanes& w) {
  const long length = lines.Length(), whole = w.whole;
  __m256d a[kLines], c[kLines], t[kLines];  // box: sum, carry; triangle: S1, S2, T
  for (int b = 0; b < kLines; ++b) {
    const __m256d first = LoadWide(lines.At(b, 0));
    a[b] = _mm256_mul_pd(w.init0, first);
    if constexpr (kShape == BlurShape::kBox) {
      c[b] = _mm256_mul_pd(first, w.init1);
    } else {
      c[b] = _mm256_mul_pd(w.init1, first);
      t[b] = _mm256_mul_pd(w.init2, first);
    }
  }
  for (long j = 0;; ++j) {
    const BlurPasses::StepSamples at = BlurPasses::SamplesOfStep<kShape>(j, 0, whole, length);
    lines.template Prefetch<kLines>(at.in);
    for (int b = 0; b < kLines; ++b) {
      const __m256d k = LoadWide(lines.At(b, at.in)), o = LoadWide(lines.At(b, at.out));
      if constexpr (kShape == BlurShape::kBox) {
        // sum += carry + k keep - o fraction; carry = k fraction - o keep
        a[b] = _mm256_add_pd(a[b], _mm256_sub_pd(_mm256_add_pd(c[b], _mm256_mul_pd(k, w.keep)),
                                                 _mm256_mul_pd(o, w.fraction)));
        c[b] = _mm256_sub_pd(_mm256_mul_pd(k, w.fraction), _mm256_mul_pd(o, w.keep));
      } else {
        // S1 += k - m; S2 += m; T += S1 - S2 - f k + f o; S2 -= o
        const __m256d m = LoadWide(lines.At(b, at.middle));
        a[b] = _mm256_add_pd(a[b], _mm256_sub_pd(k, m));
        c[b] = _mm256_add_pd(c[b], m);
        t[b] = _mm256_add_pd(t[b], _mm256_add_pd(_mm256_sub_pd(_mm256_sub_pd(a[b], c[b]), _mm256_mul_pd(w.fraction, k)),
                                                 _mm256_mul_pd(w.fraction, o)));
        c[b] = _mm256_sub_pd(c[b], o);
      }
    }
    const long x = j - whole;
    if (x < 0) continue;
    for (int b = 0; b < kLines; ++b) {
      const __m256d v = _mm256_mul_pd(kShape == BlurShape::kBox ? a[b] : t[b], w.invNorm);
      // std::clamp(v, lower, upper), taken literally.
      const __m256d low = _mm256_cmp_pd(v, w.lower, _CMP_LT_OQ), high = _mm256_cmp_pd(w.upper, v, _CMP_LT_OQ);
      const __m256d limited = _mm256_blendv_pd(_mm256_blendv_pd(v, w.upper, high), w.lower, low);
      __m128 stored = _mm256_cvtpd_ps(limited);
      if (w.anyCopy) stored = _mm_blendv_ps(stored, _mm_loadu_ps(&lines.At(b, x).alpha), w.copy);
      // Whole lines are written and not read again by this pass: past the cache where aligned.
      float* out = &lines.Out(b, x)->alpha;
      if (w.stream)
        _mm_stream_ps(out, stored);
      else
        _mm_storeu_ps(out, stored);
    }
    if (x + 1 >= outputs) break;
  }
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// Whether the vector form applies: AVX2 and one window shared by every blurred lane.
bool SharedWindow(const Lanes& lanes) {
  long whole = -1;
  for (const Lane& lane : lanes) {
    if (lane.copy) continue;
    if (whole >= 0 && lane.whole != whole) return false;
    whole = lane.whole;
  }
  return whole >= 0 && CpuHasAvx2();
}
#endif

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
    const WideLanes wide = Widen(lanes, kShape, dst);
    blocks([&](auto n, long l) { BlockWide<kShape, decltype(n)::value>(Lines{src, dst, l}, outputs, wide); });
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
