#include "resample/area/BaseResample.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE4_1__)
#include <immintrin.h>
#endif

#include "image/PixWorld.h"
#include "resample/area/CoverageMath.h"

BaseResample::BaseResample(Host* host, const PixWorld* source, const PixWorld* secondImage, bool ownsTables,
                           uint32_t lineLength)
    : HostDependent(host), mSource(source), mSecondImage(secondImage), mOwnsTables(ownsTables) {
  // The subsample unit and the wide limit follow the caller's line length, before a second
  // image replaces it.
  mSubsampleUnit = 16u * lineLength;
  mWideLimit = 32u * lineLength;
  mLineLength = lineLength;
  if (secondImage != nullptr) {
    mLineLength = static_cast<uint32_t>(std::max<long>(secondImage->GetWidth(), 0));
    mLineCount = static_cast<int32_t>(secondImage->GetHeight());
  }

  const bool usable = source != nullptr && source->GetBaseAddress() != nullptr &&
                      source->ImageBitDepth() == kBuildBitsPerPixel && source->GetWidth() > 0 &&
                      source->GetHeight() > 0 && source->GetRowBytes() >= source->GetWidth() * long(sizeof(Pix));
  const int32_t width = usable ? static_cast<int32_t>(source->GetWidth()) : 0;
  const int32_t height = usable ? static_cast<int32_t>(source->GetHeight()) : 0;
  mPixelWidth = width;
  mPixelHeight = height;
  mPixelRight = width - 1;
  mPixelBottom = height - 1;
  mBoundRight = static_cast<int32_t>(static_cast<float>(width) * 256.0f);
  mBoundBottom = static_cast<int32_t>(static_cast<float>(height) * 256.0f);
  mLastRight = mBoundRight - 1;
  mLastBottom = mBoundBottom - 1;

  // The row table is always built: every resampler samples through it. A failed allocation
  // leaves nothing behind (the members free themselves) and propagates.
  mRows.resize(static_cast<size_t>(height));
  if (height > 0) {
    const auto* base = static_cast<const uint8_t*>(source->GetBaseAddress());
    const long rowBytes = source->GetRowBytes();
    mRowStride = rowBytes;
    for (int32_t y = 0; y < height; ++y) {
      mRows[y] = reinterpret_cast<const Pix*>(base + static_cast<std::ptrdiff_t>(y) * rowBytes);
    }
  }
  mAlphaProbe = std::make_unique<AlphaProbe>(mRows.data(), width, height);
}

void BaseResample::KeepRowOpacity() {
  if (!mRowOpacity) mRowOpacity = std::make_unique<std::atomic<uint8_t>[]>(mRows.size());
}

bool BaseResample::RowsOpaque(int32_t r0, int32_t r1) const {
  constexpr uint8_t kUnknown = 0, kOpaque = 1, kNotOpaque = 2;
  if (!mRowOpacity || r0 < 0 || r1 >= int32_t(mRows.size())) return false;
  for (int32_t r = r0; r <= r1; ++r) {
    std::atomic<uint8_t>& state = mRowOpacity[size_t(r)];
    uint8_t known = state.load(std::memory_order_relaxed);
    if (known == kUnknown) {
      const Pix* row = mRows[size_t(r)];
      bool opaque = true;
      for (int32_t x = 0; x < mPixelWidth; ++x) opaque &= row[x].alpha == BuildTraits::kWhite;
      known = opaque ? kOpaque : kNotOpaque;
      state.store(known, std::memory_order_relaxed);
    }
    if (known != kOpaque) return false;
  }
  return true;
}

BaseResample::~BaseResample() = default;

void BaseResample::ComputeFirstRightVSpan(Fixed24Point a, Fixed24Point b) {
  mSpanBottom = std::max(a.v, b.v);
  mSpanTop = std::min(a.v, b.v);
}

template <bool kOpaque>
void BaseResample::AccumulateSegment(const Pix* row, int32_t x, int32_t w, WeightedPixel& sum) const {
  if (w < 0) return;
  const int32_t e = SaturatedEnd(x, static_cast<uint32_t>(w));
  const int32_t c0 = x >> 8;
  const int32_t c1 = e >> 8;
  // The cells' coverages add up to the segment's length, inside the source or not.
  sum.area += CoverageOf(e - x);
  if (c0 == c1) {
    if (c0 >= mPixelLeft && c0 <= mPixelRight) AddCoveredPixel<kOpaque>(row[c0], CoverageOf(e - x), sum);
    return;
  }
  const int32_t first = std::max(c0, mPixelLeft);
  const int32_t last = std::min(c1, mPixelRight);
  for (int32_t c = first; c <= last; ++c) {
    const int32_t coverage = c == c0 ? 256 - (x & 255) : (c == c1 ? (e & 255) : 256);
    if (coverage != 0) AddCoveredPixel<kOpaque>(row[c], CoverageOf(coverage), sum);
  }
}

void BaseResample::AccumulatePixelSegmentEdge(const Pix* row, int32_t x, int32_t w, WeightedPixel& sum) const {
  AccumulateSegment<false>(row, x, w, sum);
}

template <bool kOpaque>
void BaseResample::AccumulateArea(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const {
  if (w > kMaxFootprint || h > kMaxFootprint) return;
  w = std::min(w, kMaxWalkSize);
  h = std::min(h, kMaxWalkSize);
  const int32_t e = SaturatedEnd(y, h);
  const int32_t r0 = y >> 8;
  const int32_t r1 = e >> 8;
  for (int32_t r = r0; r <= r1; ++r) {
    const int32_t coverage = r0 == r1 ? e - y : (r == r0 ? 256 - (y & 255) : (r == r1 ? (e & 255) : 256));
    if (coverage == 0) continue;
    WeightedPixel rowSum;
    if (r >= mPixelTop && r <= mPixelBottom) {
      AccumulateSegment<kOpaque>(mRows[r], x, static_cast<int32_t>(w), rowSum);
    } else {
      rowSum.area = CoverageOf(static_cast<int32_t>(w));  // a row outside: transparent area
    }
    sum.AddScaled(rowSum, CoverageOf(coverage));
  }
}

void BaseResample::AccumulatePixelAreaEdge(int32_t x, uint32_t w, int32_t y, uint32_t h, WeightedPixel& sum) const {
  AccumulateArea<false>(x, w, y, h, sum);
}

void BaseResample::AccumulateOpaquePixelAreaEdge(int32_t x, uint32_t w, int32_t y, uint32_t h,
                                                 WeightedPixel& sum) const {
  AccumulateArea<true>(x, w, y, h, sum);
}

Pix BaseResample::MixOpaqueAcross(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  WeightedPixel sum;
  AccumulateArea<true>(x0, FootprintSize(x0, x1), y0, FootprintSize(y0, y1), sum);
  return FinishWeightedPixel(sum);
}

Pix BaseResample::MixOpaqueInsideGeneral(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  Pix p = MixOpaqueAcross(x0, x1, y0, y1);
  if (p.alpha != 0) p.alpha = static_cast<BuildTraits::Channel>(kBuildWhiteLevel);
  return p;
}

Pix BaseResample::MixEdge(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  WeightedPixel sum;
  AccumulateArea<false>(x0, FootprintSize(x0, x1), y0, FootprintSize(y0, y1), sum);
  return FinishWeightedPixel(sum);
}

#if defined(KRV_BUILD_FLOAT)
namespace {

using smallfootprint::Lanes;
using smallfootprint::Weighted;
using smallfootprint::WeightedWhole;

// The coverage (in pixels) of cell `cell` by the closed span [s, e]: the overlap of the span
// with the cell, 0 for a cell past the end.
inline float CellCoverage(int32_t cell, int32_t s, int32_t e) {
  const int32_t start = cell * 256;
  return static_cast<float>(std::max(0, std::min(e, start + 256) - std::max(s, start))) * (1.0f / 256.0f);
}

// The sums of kRows rows of cells [c0, c1] from rows[0]: wFirst and wLast weight the end
// cells, the cells between are covered whole (a weight of exactly 1). Each row keeps its own
// chain of additions, in the order of one row alone, while the chains overlap.
// With kOpaque every pixel of the rows has alpha exactly 1, whose weighted form for a cell
// covered whole is the pixel itself: the sums are the same bits without the weighting.
template <int kRows, bool kOpaque>
inline void RowCells(const PixFloat* const* rows, int32_t c0, int32_t c1, float wFirst, float wLast, Lanes* sums) {
  for (int k = 0; k < kRows; ++k) sums[k] = Lanes{0.0f, 0.0f, 0.0f, 0.0f} + Weighted(rows[k][c0], wFirst);
  if (c1 == c0) return;
  for (int32_t c = c0 + 1; c < c1; ++c)
    for (int k = 0; k < kRows; ++k) {
      if constexpr (kOpaque) {
        Lanes v;
        std::memcpy(&v, &rows[k][c], sizeof v);
        sums[k] += v;
      } else {
        sums[k] += WeightedWhole(rows[k][c]);
      }
    }
  for (int k = 0; k < kRows; ++k) sums[k] += Weighted(rows[k][c1], wLast);
}

}  // namespace

template <bool kOpaque>
Pix BaseResample::MixInsideRows(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  const int32_t c0 = x0 >> 8, c1 = x1 >> 8, r0 = y0 >> 8, r1 = y1 >> 8;
  // Every row has the same column weights and so the same area, summed left to right.
  const float wFirst = CellCoverage(c0, x0, x1), wLast = CellCoverage(c1, x0, x1);
  float rowArea = 0.0f;
  rowArea += wFirst;
  if (c1 != c0) {
    for (int32_t c = c0 + 1; c < c1; ++c) rowArea += 1.0f;
    rowArea += wLast;
  }
  Lanes total = {0.0f, 0.0f, 0.0f, 0.0f};
  float area = 0.0f;
  const PixFloat* const* rows = mRows.data();
  Lanes sums[4];
  auto add = [&](int32_t first, int count) {
    for (int k = 0; k < count; ++k) {
      const float wy = CellCoverage(first + k, y0, y1);
      total += sums[k] * wy;
      area += rowArea * wy;
    }
  };
  int32_t r = r0;
  for (; r + 3 <= r1; r += 4) {
    RowCells<4, kOpaque>(rows + r, c0, c1, wFirst, wLast, sums);
    add(r, 4);
  }
  if (r + 1 <= r1) {
    RowCells<2, kOpaque>(rows + r, c0, c1, wFirst, wLast, sums);
    add(r, 2);
    r += 2;
  }
  if (r == r1) {
    RowCells<1, kOpaque>(rows + r, c0, c1, wFirst, wLast, sums);
    add(r, 1);
  }
  // The area is summed in the order of the alpha sums, so an opaque footprint gives alpha
  // exactly 1.
  return smallfootprint::Finish(total, area);
}
Pix BaseResample::MixInside(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  return RowsOpaque(y0 >> 8, y1 >> 8) ? MixInsideRows<true>(x0, x1, y0, y1) : MixInsideRows<false>(x0, x1, y0, y1);
}
#else
Pix BaseResample::MixInside(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  const int32_t c0 = x0 >> 8, c1 = x1 >> 8, r0 = y0 >> 8, r1 = y1 >> 8;
  WeightedPixel sum;
  for (int32_t r = r0; r <= r1; ++r) {
    const int32_t rowCoverage = r0 == r1 ? y1 - y0 : (r == r0 ? 256 - (y0 & 255) : (r == r1 ? (y1 & 255) : 256));
    if (rowCoverage == 0) continue;
    const Pix* row = mRows[r];
    WeightedPixel rowSum;
    rowSum.area = x1 - x0;
    for (int32_t c = c0; c <= c1; ++c) {
      const int32_t coverage = c0 == c1 ? x1 - x0 : (c == c0 ? 256 - (x0 & 255) : (c == c1 ? (x1 & 255) : 256));
      if (coverage != 0) AddCoveredPixel<false>(row[c], coverage, rowSum);
    }
    sum.AddScaled(rowSum, rowCoverage);
  }
  return FinishWeightedPixel(sum);
}
#endif

Pix BaseResample::MixFootprintGeneral(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  bool inside = false;
  if (!PrepareFootprint(x0, x1, y0, y1, inside)) return Pix::Transparent;
  return inside ? MixInside(x0, x1, y0, y1) : MixEdge(x0, x1, y0, y1);
}

void BaseResample::CellFootprint(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft,
                                 Fixed24Point bottomRight, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) {
  x0 = std::min({topLeft.h, topRight.h, bottomLeft.h, bottomRight.h});
  x1 = std::max({topLeft.h, topRight.h, bottomLeft.h, bottomRight.h});
  const int32_t rightTop = std::min(topRight.v, bottomRight.v);
  const int32_t rightBottom = std::max(topRight.v, bottomRight.v);
  // The left edge is the previous cell's right edge, remembered when that cell was mixed.
  y0 = std::min(mSpanTop, rightTop);
  y1 = std::max(mSpanBottom, rightBottom);
  mSpanTop = rightTop;
  mSpanBottom = rightBottom;
}

void BaseResample::MixPixelNoMotionBlurComposite(Fixed24Point topLeft, Fixed24Point topRight,
                                                 Fixed24Point bottomLeft, Fixed24Point bottomRight, Pix& out) {
  int32_t x0, x1, y0, y1;
  CellFootprint(topLeft, topRight, bottomLeft, bottomRight, x0, x1, y0, y1);
  out = MixFootprint(x0, x1, y0, y1);
}

template void BaseResample::AccumulateSegment<false>(const Pix*, int32_t, int32_t, WeightedPixel&) const;
template void BaseResample::AccumulateSegment<true>(const Pix*, int32_t, int32_t, WeightedPixel&) const;
