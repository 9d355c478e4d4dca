#include "pixelops/blur/PixWorldBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <atomic>

#include "image/queue/BankQueue.h"
#include "image/ImageView.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/blur/BlurFusedKernels.h"
#include "pixelops/blur/BlurPassKernels.h"
#include "pixelops/maputil/PixMapAlpha.h"
#include "host/Host.h"

namespace {

constexpr int kOutOfMemory = -108;
constexpr float kIntLimitInJobs = 1800.0f;
constexpr float kIntLimitHere = 1000.0f;

// The world's pixels with row 0 at the top whatever the storage order (a bottom-up image
// is walked from its last row in memory); empty for a world of another depth.
ImageView UprightView(const PixWorld& world) {
  ImageView v = ViewOf(&world);
  if (!v.HasPixels() || world.ImageBitDepth() != kBuildBitsPerPixel) return ImageView{};
  if (world.IsBottomUp()) {
    v.base += (v.height - 1) * v.rowBytes;
    v.rowBytes = -v.rowBytes;
  }
  return v;
}

// The bytes a view's rows span, whichever way its rows run.
struct ByteSpan {
  uintptr_t first, end;
};
ByteSpan BytesOf(const ImageView& v) {
  const uintptr_t top = reinterpret_cast<uintptr_t>(v.Row(0));
  const uintptr_t bottom = reinterpret_cast<uintptr_t>(v.Row(v.height - 1));
  const uintptr_t rowLength = uintptr_t(v.width) * sizeof(Pix);
  return {std::min(top, bottom), std::max(top, bottom) + rowLength};
}

bool SharePixels(const ImageView& a, const ImageView& b) {
  const ByteSpan x = BytesOf(a), y = BytesOf(b);
  return x.first < y.end && y.first < x.end;
}

// Source row y, column x to destination row x, column y, over the overlap.
void CopyTransposed(const PixWorld& destination, const PixWorld& source) {
  const ImageView dst = UprightView(destination), src = UprightView(source);
  const BlurPasses::PassRange range = BlurPasses::ClipPass(dst, src, 0, src.height);
  if (range.Empty()) return;
  constexpr long kTile = 16;
  for (long y0 = range.first; y0 < range.end; y0 += kTile) {
    const long y1 = std::min(y0 + kTile, range.end);
    for (long x0 = 0; x0 < range.outWidth; x0 += kTile) {
      const long x1 = std::min(x0 + kTile, range.outWidth);
      for (long x = x0; x < x1; ++x) {
        Pix* d = dst.PixelRow<Pix>(x);
        for (long y = y0; y < y1; ++y) d[y] = src.PixelRow<Pix>(y)[x];
      }
    }
  }
}

// Outputs per segment of a line of `length` outputs: about 8 (R + 1), so that restarting the
// sums (a window of 2R + 1 steps) costs little, but at least 240 and, where the line allows,
// no more than a quarter of it, so that an image splits into many tiles; the line is cut into
// equal segments (no short last one). A function of the radius and the line alone: every
// route cuts a line the same way. (A UHD row takes 16 segments at small radii and 9 at
// radius 50, its columns 9 and 5: enough tiles to share out among 16 workers.)
long SegmentLength(float radius, long length) {
  const long whole = BlurPasses::Split(radius).whole;
  const long cap = std::max(BlurPasses::kMinSegment, length / 4);
  const long target = std::clamp(8 * (whole + 1), BlurPasses::kMinSegment, cap);
  const long count = std::max(1L, (length + target / 2) / target);
  return (length + count - 1) / count;
}

// Rows of a fused tile: whole vertical segments, about this many rows.
constexpr long kFusedBandRows = 512;

// Both passes as tiles spread over the job queue; each group takes the next tile until none
// is left.
// P and S: the destination's and the source's pixels (see RunFusedTile).
template <BlurShape kShape, typename Arith, typename Stages, typename P = Pix, typename S = Pix>
void RunFused(Host* host, const ImageView& dst, const ImageView& src, float horizontal, float vertical,
              const BlurPasses::SplitRadius& hRadius, const Arith& hArith, const BlurPasses::SplitRadius& vRadius,
              const Arith& vArith, const Stages& stages) {
  BlurPasses::FusedPass<kShape, P, Arith> pass{hRadius, vRadius, hArith, vArith, SegmentLength(vertical, src.height)};
  const long stripe = SegmentLength(horizontal, src.width);
  const long band = std::max(1L, (kFusedBandRows + pass.vSegment / 2) / pass.vSegment) * pass.vSegment;
  std::vector<BlurPasses::FusedTile> tiles;
  for (long y = 0; y < src.height; y += band)
    for (long x = 0; x < src.width; x += stripe)
      tiles.push_back({x, std::min(x + stripe, src.width), y, std::min(y + band, src.height)});
  // The largest first, so that the short tiles at the edges fill in at the end.
  std::stable_sort(tiles.begin(), tiles.end(), [](const BlurPasses::FusedTile& a, const BlurPasses::FusedTile& b) {
    return (a.x1 - a.x0) * (a.y1 - a.y0) > (b.x1 - b.x0) * (b.y1 - b.y0);
  });
  const int processors = int(std::min<unsigned long>(BankQueue::CountProcessors(), RowJobs::kMaxGroups));
  const int groups = int(std::min<size_t>(size_t(std::max(processors, 1)), tiles.size()));
  std::atomic<size_t> next{0};
  RowJobs::RunGroups(host, groups, [&](int) {
    BlurPasses::FusedScratch<Arith, P, kShape, S> scratch;
    for (size_t t = next++; t < tiles.size(); t = next++)
      BlurPasses::RunFusedTile<kShape, P, Arith, Stages, S>(dst, src, pass, tiles[t], scratch, stages);
  });
}

#if defined(KRV_BUILD_FLOAT)
// One fused stage of either shape in two-lane float arithmetic, from S pixels to P pixels.
template <typename P, typename S>
void RunTwoLaneStage(Host* host, BlurShape shape, const ImageView& dst, const ImageView& src, float horizontal,
                     float vertical, const BlurPasses::BlurPixelStages& stages) {
  const BlurPasses::SplitRadius hRadius = BlurPasses::Split(horizontal), vRadius = BlurPasses::Split(vertical);
  auto run = [&](auto shapeTag) {
    constexpr BlurShape kShape = decltype(shapeTag)::value;
    RunFused<kShape, BlurPasses::FloatArith<Pix, 2>, BlurPasses::BlurPixelStages, P, S>(
        host, dst, src, horizontal, vertical, hRadius, BlurPasses::FloatArithOf<Pix, 2>(kShape, hRadius), vRadius,
        BlurPasses::FloatArithOf<Pix, 2>(kShape, vRadius), stages);
  };
  if (shape == BlurShape::kBox)
    run(std::integral_constant<BlurShape, BlurShape::kBox>{});
  else
    run(std::integral_constant<BlurShape, BlurShape::kTriangle>{});
}
#endif

}  // namespace

bool BlurStagesThroughAlphaRed(Host* host, const TwoStages& plan, const PixWorld& source, const PixWorld& dest,
                               const BlurPasses::BlurPixelStages& load, const BlurPasses::BlurPixelStages& finish,
                               const PixWorld* original, const std::function<bool()>& between, bool& stopped) {
  stopped = false;
#if !defined(KRV_BUILD_FLOAT)
  (void)host, (void)plan, (void)source, (void)dest, (void)load, (void)finish, (void)original, (void)between;
  return false;
#else
  if (host == nullptr || host->GetBankQueue() == nullptr || dest.GetHeight() < PixWorldBlur::kMinRowsForJobs)
    return false;
  for (int i = 0; i < 2; ++i)
    if (!(plan.horizontal[i] >= PixWorldBlur::kMinRadius) || !(plan.vertical[i] >= PixWorldBlur::kMinRadius))
      return false;
  const ImageView src = UprightView(source), dst = UprightView(dest);
  if (!src.HasPixels() || !dst.HasPixels() || src.width != dst.width || src.height != dst.height ||
      SharePixels(src, dst))
    return false;
  BlurPasses::BlurPixelStages first = load, second = finish;
  first.Prepare();
  second.Prepare();
  if (first.Finishes() || !first.greenBlueUnused || !second.greenBlueUnused ||
      second.loadConversion != BlurPasses::BlurPixelStages::kNoConversion)
    return false;
  if (second.Finishes()) {
    second.original = original ? UprightView(*original) : ImageView{};
    if (!second.original.HasPixels() || second.original.width != dst.width ||
        second.original.height != dst.height || SharePixels(second.original, dst))
      return false;
  }
  // Two alpha and red pairs to a whole pixel of storage.
  PixWorld pairs;
  const ShortRect box{0, 0, int16_t(dst.height), int16_t((dst.width + 1) / 2)};
  const Rect bounds = ToToolboxRect(box);
  if (!pairs.ReSize(&bounds) || pairs.GetBaseAddress() == nullptr) throw kOutOfMemory;
  ImageView middle = ViewOf(&pairs);
  middle.width = dst.width;
  RunTwoLaneStage<BlurPasses::PixAlphaRed, Pix>(host, plan.shape[0], middle, src, plan.horizontal[0],
                                                plan.vertical[0], first);
  _mm_sfence();
  if (between && between()) {
    stopped = true;
    for (long y = 0; y < dst.height; ++y) {
      const auto* from = middle.PixelRow<BlurPasses::PixAlphaRed>(y);
      Pix* to = dst.PixelRow<Pix>(y);
      for (long x = 0; x < dst.width; ++x) to[x] = Pix{{from[x].alpha, from[x].red, 0.0f, 0.0f}};
    }
    return true;
  }
  RunTwoLaneStage<Pix, BlurPasses::PixAlphaRed>(host, plan.shape[1], dst, middle, plan.horizontal[1],
                                                plan.vertical[1], second);
  return true;
#endif
}

PixWorldBlur::PixWorldBlur(PassProgress& progress, const PixWorld& destination, const PixWorld& source, Host* host,
                           SourceAlpha sourceAlpha)
    : mSource(source), mDestination(destination), mProgress(progress), mHost(host), mSourceAlpha(sourceAlpha) {
  if (mSourceAlpha == kSourceAlphaDecide)
    mSourceAlpha = IsPixMapOpaque(source) ? kSourceAlphaOpaque : kSourceAlphaTransparent;
  if (host && destination.GetHeight() >= kMinRowsForJobs) mUseJobs = host->GetBankQueue() != nullptr;
  // Transposed: as many rows as the destination has columns. Fresh storage comes zeroed
  // (transparent) from the system, so it is not cleared again.
  const long width = destination.GetHeight(), height = destination.GetWidth();
  if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX) throw kOutOfMemory;
  const ShortRect box{0, 0, int16_t(height), int16_t(width)};
  const Rect bounds = ToToolboxRect(box);
  if (!mIntermediate.ReSize(&bounds) || !mIntermediate.GetBaseAddress()) throw kOutOfMemory;
}

PixWorldBlur::~PixWorldBlur() = default;

void PixWorldBlur::blur(float horizontal, float vertical, bool blurAlpha, bool forceFloat) {
  mForceFloat = forceFloat;
  if (CanFuse(horizontal, vertical)) {
    RunFusedPasses(ChoosePass(horizontal, true), horizontal, vertical, nullptr);
    if (!blurAlpha) mDestination.DuplicateAlpha(mSource);
    return;
  }
  // A radius that is not a number gives its direction the copy, as a tiny one does.
  if (horizontal >= kMinRadius)
    blurPass(mIntermediate, mSource, horizontal);
  else
    CopyTransposed(mIntermediate, mSource);
  if (vertical >= kMinRadius)
    blurPass(mDestination, mIntermediate, vertical);
  else
    CopyTransposed(mDestination, mIntermediate);
  if (!blurAlpha) mDestination.DuplicateAlpha(mSource);
}

bool PixWorldBlur::ResolveStages(float horizontal, float vertical, const BlurPasses::BlurPixelStages& stages,
                                 const PixWorld* original, BlurPasses::BlurPixelStages& resolved) const {
  if (mForceFloat || !CanFuse(horizontal, vertical)) return false;
  resolved = stages;
  resolved.Prepare();
  if (!resolved.Finishes()) return true;
  // The original is read at the destination's pixels, upright as both are, never written.
  const ImageView dst = UprightView(mDestination);
  resolved.original = original ? UprightView(*original) : ImageView{};
  return resolved.original.HasPixels() && resolved.original.width == dst.width &&
         resolved.original.height == dst.height && !SharePixels(resolved.original, dst);
}

bool PixWorldBlur::canBlurWithStages(float horizontal, float vertical, const BlurPasses::BlurPixelStages& stages,
                                     const PixWorld* original) const {
  BlurPasses::BlurPixelStages resolved;
  return ResolveStages(horizontal, vertical, stages, original, resolved);
}

bool PixWorldBlur::blurWithStages(float horizontal, float vertical, const BlurPasses::BlurPixelStages& stages,
                                  const PixWorld* original) {
  BlurPasses::BlurPixelStages resolved;
  if (!ResolveStages(horizontal, vertical, stages, original, resolved)) return false;
  RunFusedPasses(ChoosePass(horizontal, true), horizontal, vertical, &resolved);
  return true;
}

PixWorldBlur::PassKind PixWorldBlur::ChoosePass(float radius, bool inJob) const {
  if constexpr (!BuildTraits::kIsInteger) {
    return PassKind::kFloat;
  } else {
    if (mForceFloat || !(radius <= (inJob ? kIntLimitInJobs : kIntLimitHere))) return PassKind::kFloat;
    return mSourceAlpha == kSourceAlphaOpaque ? PassKind::kIntOpaque : PassKind::kInt;
  }
}

// Fused where the job queue runs both passes over same-sized upright-or-not images with one
// kind of pass; the pixels are those of the two passes. Not in place: a tile reads source
// rows and columns beyond the ones it writes, which other tiles write; the two passes read
// the source whole into the intermediate before the destination is written.
bool PixWorldBlur::CanFuse(float horizontal, float vertical) const {
  if (!mUseJobs || !(horizontal >= kMinRadius) || !(vertical >= kMinRadius)) return false;
  if (ChoosePass(horizontal, true) != ChoosePass(vertical, true)) return false;
  const ImageView dst = UprightView(mDestination), src = UprightView(mSource);
  return dst.HasPixels() && src.HasPixels() && dst.width == src.width && dst.height == src.height &&
         !SharePixels(dst, src);
}

void PixWorldBlur::blurPass(const PixWorld& destination, const PixWorld& source, float radius) {
  const long rows = source.GetHeight();
  if (!mUseJobs) {
    RunPass(ChoosePass(radius, false), destination, source, radius, 0, rows, true);
    return;
  }
  const int processors = int(std::min<unsigned long>(BankQueue::CountProcessors(), RowJobs::kMaxGroups));
  const std::vector<RowJobs::RowGroup> groups = RowJobs::SplitRows(rows, processors, BlurPasses::kBlock);
  RowJobs::RunGroups(mHost, int(groups.size()), [&](int g) {
    blurPassMP(destination, source, radius, groups[size_t(g)].first, groups[size_t(g)].end);
  });
}

// --- The two shapes ----------------------------------------------------------------------

template <BlurShape kShape>
void PixWorldShapedBlur<kShape>::RunPass(PassKind kind, const PixWorld& destination, const PixWorld& source,
                                         float radius, long first, long end, bool reportProgress) {
  const ImageView dst = UprightView(destination), src = UprightView(source);
  if (!dst.HasPixels() || !src.HasPixels()) return;
  const long total = source.GetHeight();
  const BlurPasses::RowProgress report = [&](long row) { mProgress.progress(row, total, 0.0, 1.0); };
  const BlurPasses::RowProgress* progress = reportProgress ? &report : nullptr;
  const long segment = SegmentLength(radius, src.width);
  if (kind == PassKind::kFloat || !BuildTraits::kIsInteger) {
    if constexpr (kShape == BlurShape::kBox)
      BlurPasses::BoxPassFloat<Pix>(dst, src, radius, first, end, progress, segment);
    else
      BlurPasses::TrianglePassFloat<Pix>(dst, src, radius, first, end, progress, segment);
    return;
  }
  if constexpr (BuildTraits::kIsInteger) {
    const bool opaque = kind == PassKind::kIntOpaque;
    if constexpr (kShape == BlurShape::kBox)
      BlurPasses::BoxPassInt<Pix>(dst, src, radius, first, end, opaque, progress, segment);
    else
      BlurPasses::TrianglePassInt<Pix>(dst, src, radius, first, end, opaque, progress, segment);
  }
}

template <BlurShape kShape>
void PixWorldShapedBlur<kShape>::RunFusedPasses(PassKind kind, float horizontal, float vertical,
                                                const BlurPasses::BlurPixelStages* stages) {
  const ImageView dst = UprightView(mDestination), src = UprightView(mSource);
  BlurPasses::SplitRadius hRadius = BlurPasses::Split(horizontal), vRadius = BlurPasses::Split(vertical);
  // With stages or without: the plain blur keeps its kernels free of the per-pixel steps.
  auto run = [&](const auto& hArith, const auto& vArith) {
    if (stages)
      RunFused<kShape>(mHost, dst, src, horizontal, vertical, hRadius, hArith, vRadius, vArith, *stages);
    else
      RunFused<kShape>(mHost, dst, src, horizontal, vertical, hRadius, hArith, vRadius, vArith,
                       BlurPasses::NoPixelStages{});
  };
  if (kind == PassKind::kFloat || !BuildTraits::kIsInteger) {
    if (!BuildTraits::kIsInteger && stages && stages->greenBlueUnused)
      run(BlurPasses::FloatArithOf<Pix, 2>(kShape, hRadius), BlurPasses::FloatArithOf<Pix, 2>(kShape, vRadius));
    else
      run(BlurPasses::FloatArithOf<Pix>(kShape, hRadius), BlurPasses::FloatArithOf<Pix>(kShape, vRadius));
    return;
  }
  if constexpr (BuildTraits::kIsInteger) {
    BlurPasses::WithIntArith<Pix>(kind == PassKind::kIntOpaque, [&](auto opaqueTag) {
      constexpr bool kOpaque = decltype(opaqueTag)::value;
      const auto hArith = BlurPasses::IntArithOf<Pix, kOpaque>(kShape, horizontal, hRadius);
      const auto vArith = BlurPasses::IntArithOf<Pix, kOpaque>(kShape, vertical, vRadius);
      run(hArith, vArith);
    });
  }
}

template <BlurShape kShape>
void PixWorldShapedBlur<kShape>::blurPassMP(const PixWorld& destination, const PixWorld& source, float radius,
                                            long first, long end) {
  RunPass(ChoosePass(radius, true), destination, source, radius, first, end, false);
}

template <BlurShape kShape>
void PixWorldShapedBlur<kShape>::blurPassFloat(const PixWorld& destination, const PixWorld& source, float radius,
                                               long first, long end) {
  RunPass(PassKind::kFloat, destination, source, radius, first, end, false);
}

template <BlurShape kShape>
void PixWorldShapedBlur<kShape>::blurPassInt(const PixWorld& destination, const PixWorld& source, float radius,
                                             long first, long end) {
  RunPass(PassKind::kInt, destination, source, radius, first, end, false);
}

template <BlurShape kShape>
void PixWorldShapedBlur<kShape>::blurPassIntOpaque(const PixWorld& destination, const PixWorld& source,
                                                   float radius, long first, long end) {
  RunPass(PassKind::kIntOpaque, destination, source, radius, first, end, false);
}

template class PixWorldShapedBlur<BlurShape::kBox>;
template class PixWorldShapedBlur<BlurShape::kTriangle>;
