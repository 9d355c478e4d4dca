#include <algorithm>

#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/FourChannelBlur.h"
#include "pixelops/channel/FourChannelKernels.h"
#include "pixelops/channel/RingSweep.h"

namespace FourChannelBlur {
namespace {

using namespace detail;

void TwoPasses(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& horizontal,
               const Radii& vertical, Host* host, bool useJobs, PassProgress* progress) {
  WorkImage work(src.width, src.height);
  Pass(work.View(), src, shape, horizontal, Direction::kHorizontal, host, useJobs, progress);
  Pass(dst, work.View(), shape, vertical, Direction::kVertical, host, useJobs, progress);
}

#if defined(KRV_BUILD_FLOAT)

constexpr int kAcrossBlock = 2;  // rows blurred across in lock step: enough to hide the sums' latency

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

// Rows first .. end - 1 (first even) of src across into the ring.
template <BlurShape kShape>
void Across(const RingSweep& s, const ImageView& src, const WideLanes& w, long first, long end) {
  long y = first;
  for (; y + kAcrossBlock <= end; y += kAcrossBlock) {
    const ImageView in = RowsFrom(src, y), out = RowsFrom(s.ring, y % s.ringRows);
    BlockWide<kShape, kAcrossBlock>(RowLines{in, out, 0}, s.columns, w, false);
  }
  for (; y < end; ++y) {
    const ImageView in = RowsFrom(src, y), out = RowsFrom(s.ring, y % s.ringRows);
    BlockWide<kShape, 1>(RowLines{in, out, 0}, s.columns, w, false);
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
  RingSweep s;
  s.columns = src.width;
  s.height = src.height;
  s.acrossBlock = kAcrossBlock;
  s.down = Widen(down, shape);
  s.dst = dst;
  s.stream = Aligned16(dst) && s.columns * s.height * long(sizeof(Pix)) >= kSweepStreamBytes;
  // Rows blurred across by the box in every lane hold samples within 0 .. 1 only.
  const WideLanes wide = Widen(across, shape);
  s.clean = shape == BlurShape::kBox && !wide.anyCopy;
  const RingStorage storage(s, s.down.whole);
  if (shape == BlurShape::kBox)
    RunRingSweep<BlurShape::kBox>(s, host, useJobs, progress, [&](long first, long end, int) {
      Across<BlurShape::kBox>(s, src, wide, first, end);
    });
  else
    RunRingSweep<BlurShape::kTriangle>(s, host, useJobs, progress, [&](long first, long end, int) {
      Across<BlurShape::kTriangle>(s, src, wide, first, end);
    });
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
