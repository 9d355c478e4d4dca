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

// Rows blurred across in lock step: enough to hide the sums' latency, and four share each
// step's bookkeeping.
constexpr int kAcrossBlock = 4;
// Bands of 64 rows, a ring of ten bands and the windows (40 MB of a 4K image's rows): the rows
// across then never wait for the bands down, and the ring's rows are out of the other cores'
// caches by the time they are written again.
constexpr long kBand = 64, kSlack = 8;

#include "platform/cpu/Avx2Begin.h"

// Rows first .. end - 1 (first even) of src across into the ring, each result stored as
// keep(result).
template <BlurShape kShape, typename Keep>
void Across(const RingSweep& s, const ImageView& src, const WideLanes& w, const Keep& keep, long first, long end) {
  long y = first;
  for (; y + kAcrossBlock <= end; y += kAcrossBlock) {
    const ImageView in = RowsFrom(src, y), out = RowsFrom(s.ring, y % s.ringRows);
    BlockWide<kShape, kAcrossBlock>(RowLines{in, out, 0}, s.columns, w, false, keep);
  }
  for (; y < end; ++y) {
    const ImageView in = RowsFrom(src, y), out = RowsFrom(s.ring, y % s.ringRows);
    BlockWide<kShape, 1>(RowLines{in, out, 0}, s.columns, w, false, keep);
  }
}

#include "platform/cpu/Avx2End.h"

// The sweep where both directions have one shared window; false leaves it to the passes.
bool TrySweep(const ImageView& dst, const ImageView& src, BlurShape shape, const Radii& horizontal,
              const Radii& vertical, Host* host, bool useJobs, PassProgress* progress) {
  const Lanes across = PlanLanes(shape, horizontal), down = PlanLanes(shape, vertical);
  if (!SharedWindow(across) || !SharedWindow(down)) return false;
  RingSweep s;
  s.columns = src.width;
  s.down = Widen(down, shape);
  s.shape.height = src.height;
  s.shape.whole = s.down.whole;
  s.shape.acrossBlock = kAcrossBlock;
  s.shape.band = kBand;
  s.shape.slack = kSlack;
  s.dst = dst;
  s.stream = Aligned16(dst) && s.columns * src.height * long(sizeof(Pix)) >= kSweepStreamBytes;
  const WideLanes wide = Widen(across, shape);
  const RingStorage storage(s);
  auto run = [&](auto shapeTag, const auto& keep) {
    constexpr BlurShape kShape = decltype(shapeTag)::value;
    RunRingSweep<kShape>(s, host, useJobs, progress,
                         [&](long first, long end, int) { Across<kShape>(s, src, wide, keep, first, end); });
  };
  // Box results lie within 0 .. 1, where sanitising changes nothing: with every lane blurred
  // across, the rows go into the ring as they come.
  const StoreForDown forDown{s.down.copy};
  if (shape == BlurShape::kBox && !wide.anyCopy)
    run(std::integral_constant<BlurShape, BlurShape::kBox>{}, StoreAsIs{});
  else if (shape == BlurShape::kBox)
    run(std::integral_constant<BlurShape, BlurShape::kBox>{}, forDown);
  else
    run(std::integral_constant<BlurShape, BlurShape::kTriangle>{}, forDown);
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
