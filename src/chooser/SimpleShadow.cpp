/*
 * Casts a coloured shadow from an image's alpha by one of two routes. The constructor settles the
 * shift, the bilinear weights and the opacity for both. Render fills the destination with the
 * colour, writes the shifted alpha row by row and blurs that alpha in place. RenderWithProcessMap
 * fills a separate matte through RenderToProcessMap, blurs it and composites the source with the
 * colour into the destination. Rows are filled in groups that may run on several threads, so the
 * shared members are set before the groups start and only read while they run.
 */
#include "chooser/SimpleShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "chooser/RowGroups.h"
#include "pixelops/blur/SpreadBlur.h"
#include "pixelops/channel/BlurAlpha.h"
#include "pixelops/mix/ProcessMapCompositor.h"
#include "pixelops/rgbmix/FloatPixel.h"
#include "platform/math/Saturate.h"
#include "platform/streams/LException.h"
#include "host/Host.h"

namespace {

constexpr int64_t kPixelFull = BuildTraits::kWhiteLevel;

int32_t CeilToInt(double v) { return TruncateToInt32(std::ceil(v)); }
int32_t FloorToInt(double v) { return TruncateToInt32(std::floor(v)); }

// Where the matte rows read: the source's alpha or another matte, as rows of values on the
// source's own scale (full = Full()).
struct AlphaRows {
  const PixWorld& image;
  int Width() const { return int(image.GetWidth()); }
  int Height() const { return int(image.GetHeight()); }
  const Pix* Row(int r) const { return image.Line(r).pixels; }
  static auto At(const Pix* row, int k) { return row[k].alpha; }
  static int64_t Full() { return kPixelFull; }
};

// Offers the same members as AlphaRows, so FillRow can be compiled for either kind of input
// without a run-time test per value.
struct MapRows {
  const ProcessMap& map;
  int Width() const { return map.Columns(); }
  int Height() const { return map.Rows(); }
  const MapCell* Row(int r) const { return map.Row(r); }
  static MapCell At(const MapCell* row, int k) { return row[k]; }
  static int64_t Full() { return kMapCellFull; }
};

// One matte row, reading value (row + dv, c + dh) for c in first .. end - 1, bilinear when w
// is given; values outside the source count as 0.
template <typename Rows>
void FillRow(const Rows& src, int row, int dv, int dh, int first, int end, const ByteInterpMatrix* w, MapCell* out) {
  using Elem = std::remove_cv_t<std::remove_pointer_t<decltype(src.Row(0))>>;
  const int width = src.Width(), height = src.Height();
  const int r = row + dv;
  // A null row pointer stands for a row outside the source. p1 also stays null without weights,
  // since a whole-pixel read needs one row only.
  const Elem* p0 = r >= 0 && r < height ? src.Row(r) : nullptr;
  const Elem* p1 = w && r + 1 >= 0 && r + 1 < height ? src.Row(r + 1) : nullptr;
  auto at = [&](const Elem* p, int k) -> auto {
    using V = decltype(Rows::At(p, k));
    // V(0) gives both branches the same type, so missing values enter the sums as plain zeros.
    return p && k >= 0 && k < width ? Rows::At(p, k) : V(0);
  };
#if defined(KRV_BUILD_FLOAT)
  if (!w) {
    for (int c = first; c < end; ++c) out[c] = at(p0, c + dh);
    return;
  }
  const float w0 = w->w0, w1 = w->w1, w2 = w->w2, w3 = w->w3;
  // Columns whose two neighbours both lie inside the source run without tests.
  const int inFirst = std::clamp(-dh, first, end), inEnd = std::clamp(width - 1 - dh, inFirst, end);
  // Handles a single column with full bounds tests. It serves both ends of the row, and the middle
  // too when one of the two source rows is missing.
  auto one = [&](int c) {
    const int k = c + dh;
    out[c] = w0 * at(p0, k) + w1 * at(p0, k + 1) + w2 * at(p1, k) + w3 * at(p1, k + 1);
  };
  for (int c = first; c < inFirst; ++c) one(c);
  // The untested loop needs both rows as well as both columns. With width 100 and dh -10, inFirst
  // is 10 and inEnd at most 109, so k runs from 0 to 98 and k + 1 stays inside.
  if (p0 && p1) {
    for (int c = inFirst; c < inEnd; ++c) {
      const int k = c + dh;
      out[c] = w0 * Rows::At(p0, k) + w1 * Rows::At(p0, k + 1) + w2 * Rows::At(p1, k) + w3 * Rows::At(p1, k + 1);
    }
  } else {
    for (int c = inFirst; c < inEnd; ++c) one(c);
  }
  for (int c = inEnd; c < end; ++c) one(c);
#else
  // Matte levels are on the 1024 scale whatever the source's scale.
  const int64_t full = Rows::Full();
  if (!w) {
    for (int c = first; c < end; ++c) out[c] = MapCell(int64_t(at(p0, c + dh)) * kMapCellFull / full);
    return;
  }
  for (int c = first; c < end; ++c) {
    const int k = c + dh;
    // Each product is formed in 64 bits, so the later multiplication by kMapCellFull has room.
    const int64_t sum = int64_t(w->w0) * at(p0, k) + int64_t(w->w1) * at(p0, k + 1) + int64_t(w->w2) * at(p1, k) +
                        int64_t(w->w3) * at(p1, k + 1);
    // The weights count in 256ths, so both scales are removed by a single division and the value
    // is truncated only once.
    out[c] = MapCell(sum * kMapCellFull / (256 * full));
  }
#endif
}

#if defined(KRV_BUILD_FLOAT)
using Alpha = float;
#else
using Alpha = int64_t;
#endif

}  // namespace

// The object keeps pointers to source and destination, so both must outlive it. A null origin
// counts as (0, 0). The fixed-point softness is a quarter of the given one: 2.0 becomes 131072 in
// 16.16 and 32768 after the shift.
SimpleShadow::SimpleShadow(Host* host, const PixWorld& source, const PixWorld& destination, PixFloat colour,
                           Vector2 offset, LongPoint wholeOffset, float opacityPercent, float softness,
                           bool explicitOffset, const LongPoint* origin, BlurQuality quality, float gamma)
    : HostDependent(host),
      mOffset(offset),
      mWholeOffset(wholeOffset),
      mColour(colour),
      mSource(&source),
      mDestination(&destination),
      mSoftnessFixed(TruncateToInt32(double(softness) * 65536.0) >> 2),
      mSoftness(softness),
      mExplicit(explicitOffset),
      mOrigin(origin ? *origin : LongPoint{0, 0}),
      mQuality(quality),
      mGamma(gamma) {
#if defined(KRV_BUILD_FLOAT)
  mOpacity = float(double(opacityPercent) * 0.01);
#else
  // 50 percent gives 128 and 100 percent gives 256, the value that the row code tests for to skip
  // scaling.
  mOpacity = std::clamp(TruncateToInt32(double(opacityPercent) * 2.56), 0, 256);
#endif
  const int destHeight = int(destination.GetHeight()), destWidth = int(destination.GetWidth());
  mEndRow = destHeight, mEndColumn = destWidth;
  const bool high = host && host->GetQuality() == 2;
  double x = 0, y = 0;
  if (mExplicit) {
    double v = double(mOrigin.v) + double(offset.x), h = double(mOrigin.h) + double(offset.y);
    // From here mWholeOffset is what a destination position adds to find its source pixel, hence
    // the negation. For h = 3.25 it is floor(-3.25) = -4.
    mWholeOffset = LongPoint{FloorToInt(-h), FloorToInt(-v)};
    // Without high quality the fraction is rounded up to whole pixels.
    if (!high) v = -double(mWholeOffset.v), h = -double(mWholeOffset.h);
    mOffset = Vector2{float(v), float(h)};
    // Truncating keeps the partly covered first row: with v = 3.25, row 3 still blends source row
    // 0 with the zeros above it.
    mFirstRow = std::max(0, TruncateToInt32(v));
    mFirstColumn = std::max(0, TruncateToInt32(h));
    const double rows = double(source.GetHeight()) + v, columns = double(source.GetWidth()) + h;
    // The end is rounded up for the same reason: 100 source rows moved by 3.25 end at 104. A
    // shadow wholly above the destination gives an end of 0 or less, and FillMatteRows then clears
    // every row.
    mEndRow = std::min(destHeight, rows > 0 ? CeilToInt(rows) : TruncateToInt32(rows));
    mEndColumn = std::min(destWidth, columns > 0 ? CeilToInt(columns) : TruncateToInt32(columns));
    // The fraction left after flooring lies between 0 and 1. For h = 3.25 it is 4 - 3.25 = 0.75,
    // so column c reads position c - 4 + 0.75, which is c - 3.25.
    x = -(double(mWholeOffset.h) + h);
    y = -(double(mWholeOffset.v) + v);
  } else {
    // Plain mode truncates the summed offset towards zero and keeps it as a forward shift, which
    // the row code subtracts. An offset of -3.25 gives shift -3 and fraction 0.25.
    mShiftVertical = ClampToInt16(TruncateToInt32(double(wholeOffset.v) + double(offset.x)));
    mShiftHorizontal = ClampToInt16(TruncateToInt32(double(wholeOffset.h) + double(offset.y)));
    y = double(mShiftVertical) - double(wholeOffset.v) - double(offset.x);
    x = double(mShiftHorizontal) - double(wholeOffset.h) - double(offset.y);
  }
  if (high) {
    // One positive fraction is enough to choose bilinear reading. Without high quality the flag
    // stays false and the weights are not used.
    mInterpolate = y > 0 || x > 0;
    // Plain mode's fractions are negative where the offset is positive: those weights
    // extrapolate from the truncated shift towards the true position.
    mWeights.ComputeMatrix(float(x), float(y));
  }
}

// Defined here because the header only forward-declares ProcessMapCompositor, and the unique_ptr
// member needs the complete type to destroy it.
SimpleShadow::~SimpleShadow() = default;

Pix SimpleShadow::ShadowColour() const {
  PixFloat c = mColour;
  c.alpha = 1.0f;  // the colour's own alpha is not used
  return FloatPixel::To(c);
}

// Without a host there is nobody to ask, so the work always runs to its end.
bool SimpleShadow::Aborted() const { return mHost && mHost->ProgressReport(0, 0, true); }

// ---- plain mode ----

void SimpleShadow::Render() {
  if (!mDestination->GetBaseAddress()) return;
  const Pix colour = ShadowColour();
  // The fill must come before the rows: they write alpha only and rely on the colour channels
  // being there already. Filling afterwards would wipe the shadow's alpha.
  mDestination->Fill(mDestination->Box(), colour);
  ForRowGroups(mHost, int(mDestination->GetHeight()), int(mDestination->GetWidth()),
               [this](int top, int bottom) { RenderPlainRows(top, bottom); });
  // The blur reads neighbouring rows, so it starts only after all the row groups are done.
  if (mSoftnessFixed != 0) {
    const bool fields = mHost && mHost->GetFieldRendering();
    BlurAlpha(*mDestination, mSoftnessFixed, mSoftnessFixed, fields ? 1 : 0, false, mHost);
  }
}

// Runs once per row group, possibly on a worker thread, and touches no destination rows but its
// own.
void SimpleShadow::RenderPlainRows(int first, int end) {
  for (int row = first; row < end; ++row) {
    if (mInterpolate) RenderInterpolatedShadowLine(row);
    else RenderShadowRow(row);
  }
}

namespace {

// The source alpha at (r, c), 0 outside the image.
Alpha SourceAlpha(const PixWorld& source, int r, int c) {
  if (r < 0 || c < 0 || r >= source.GetHeight() || c >= source.GetWidth()) return 0;
  // Widened to 64 bits in the integer builds, so that the product of weight, alpha and opacity
  // fits.
  return Alpha(source.Line(r).pixels[c].alpha);
}

}  // namespace

void SimpleShadow::RenderShadowRow(int row) {
  Pix* out = mDestination->Line(row).pixels;
  // Subtracting the shift moves the shadow down for a positive value: with shift 3, row 10 shows
  // source row 7, and rows 0 to 2 get zero alpha.
  const int width = int(mDestination->GetWidth()), s = row - mShiftVertical;
  for (int c = 0; c < width; ++c) {
    const Alpha a = SourceAlpha(*mSource, s, c - mShiftHorizontal);
#if defined(KRV_BUILD_FLOAT)
    out[c].alpha = mOpacity == 1.0f ? a : a * mOpacity;
#else
    out[c].alpha = decltype(out[c].alpha)(mOpacity == 256 ? a : (a * mOpacity) >> 8);
#endif
  }
}

// Blends four neighbours: w0 weighs the pixel itself, w1 the next column, w2 the next row and w3
// the diagonal one.
void SimpleShadow::RenderInterpolatedShadowLine(int row) {
  Pix* out = mDestination->Line(row).pixels;
  const int width = int(mDestination->GetWidth()), s = row - mShiftVertical;
  const ByteInterpMatrix& w = mWeights;
  for (int c = 0; c < width; ++c) {
    const int k = c - mShiftHorizontal;
    // Extrapolating weights overshoot at edges of the alpha: the sum is held to its range.
#if defined(KRV_BUILD_FLOAT)
    const float sum = w.w0 * SourceAlpha(*mSource, s, k) + w.w2 * SourceAlpha(*mSource, s + 1, k) +
                      w.w1 * SourceAlpha(*mSource, s, k + 1) + w.w3 * SourceAlpha(*mSource, s + 1, k + 1);
    const float alpha = std::clamp(sum, 0.0f, 1.0f);
    out[c].alpha = mOpacity == 1.0f ? alpha : alpha * mOpacity;
#else
    const int64_t sum = w.w0 * SourceAlpha(*mSource, s, k) + w.w2 * SourceAlpha(*mSource, s + 1, k) +
                        w.w1 * SourceAlpha(*mSource, s, k + 1) + w.w3 * SourceAlpha(*mSource, s + 1, k + 1);
    // The sum still carries the weights' factor of 256, so the upper bound carries it too.
    const int64_t alpha = std::clamp<int64_t>(sum, 0, kPixelFull * 256);
    // Shifting by 16 removes the factor of the weights and that of the opacity together: alpha 200
    // at opacity 128 is 51200 * 128 >> 16 = 100.
    out[c].alpha = decltype(out[c].alpha)(mOpacity == 256 ? alpha >> 8 : (alpha * mOpacity) >> 16);
#endif
  }
}

// ---- the process-map path ----

void SimpleShadow::RenderShadowLineToProcessMap(int row, ProcessMapCompositor* matte) {
  // A null input makes FillMatteRows read through mRowSource, which RenderToProcessMap sets.
  FillMatteRows(row, row + 1, matte, nullptr);
}

void SimpleShadow::RenderShadowLineMapToMap(int row, ProcessMap* out, ProcessMap* in) {
  FillMatteRows(row, row + 1, out, in);
}

void SimpleShadow::FillMatteRows(int first, int end, ProcessMap* out, ProcessMap* in) {
  const int columns = out->Columns();
  // Keeps 0 <= from <= to <= columns even when the shadow misses the matte entirely, so neither
  // memset below can get a negative size.
  const int from = std::clamp(mFirstColumn, 0, columns), to = std::clamp(mEndColumn, from, columns);
  const ByteInterpMatrix* w = mInterpolate ? &mWeights : nullptr;
  for (int row = first; row < end; ++row) {
    MapCell* cells = out->Row(row);
    // Rows the shadow does not reach are cleared rather than skipped, because the blur and the
    // compositing use the whole matte.
    if (row < mFirstRow || row >= mEndRow) {
      std::memset(cells, 0, size_t(columns) * sizeof(MapCell));
      continue;
    }
    std::memset(cells, 0, size_t(from) * sizeof(MapCell));
    std::memset(cells + to, 0, size_t(columns - to) * sizeof(MapCell));
    if (in) FillRow(MapRows{*in}, row, mWholeOffset.v, mWholeOffset.h, from, to, w, cells);
    else FillRow(AlphaRows{*mRowSource}, row, mWholeOffset.v, mWholeOffset.h, from, to, w, cells);
  }
}

void SimpleShadow::RenderToProcessMap(const PixWorld& source, ProcessMapCompositor* compositor, ProcessMap* in) {
  const int rows = int(mDestination->GetHeight());
  if (!compositor || compositor->Rows() < rows || compositor->Columns() < int(mDestination->GetWidth()))
    throw LException(kProcessMapSizeErr);
  if (in && (in->Rows() != source.GetHeight() || in->Columns() != source.GetWidth()))
    throw LException(kProcessMapSizeErr);
  if (!in && !source.GetBaseAddress()) throw LException(kProcessMapSizeErr);
  // Must be set before the row groups start, since FillMatteRows reads the source through it.
  mRowSource = &source;
  // Each row reads only the source (or in) and the settings, and writes only itself.
  ForRowGroups(mHost, rows, compositor->Columns(),
               [&](int top, int bottom) { FillMatteRows(top, bottom, compositor, in); });
  // The first point at which a stop is honoured; the matte is then complete but not blurred.
  if (Aborted() || mSoftnessFixed == 0) return;
  BlurMatte(compositor);
}

void SimpleShadow::BlurMatte(ProcessMapCompositor* compositor) {
  // A softness of 0.1 gives a radius of 8 pixels; the triangle qualities widen it to 10.8 for one
  // pass or use 7.6 for each of two.
  const float radius = kSoftnessRadius * mSoftness;
  const float white = 1024.0f;
  if (mQuality == kBlurQualityTriangleOnce) {
    compositor->BlurMap(radius * kOnceWidening, mHost, false, white);
  } else if (mQuality == kBlurQualityTriangleTwice) {
    compositor->BlurMap(radius * kTwiceWidening, mHost, false, white);
    if (!Aborted()) compositor->BlurMap(radius * kTwiceWidening, mHost, false, white);
  } else {
    SpreadBlurDataBlock block;
    block.horizontalRadius = block.verticalRadius = radius;
    // ShortRect holds 16-bit values, so larger matte sizes are clamped instead of wrapping round.
    block.area = ShortRect{0, 0, ClampToInt16(compositor->Rows()), ClampToInt16(compositor->Columns())};
    block.quality = mQuality;
    SpreadBlur blur(mHost, *mDestination, *mDestination, block, nullptr, nullptr, nullptr, nullptr, 0);
    blur.RenderProcessMap(compositor, 16);
  }
}

void SimpleShadow::RenderWithProcessMap(const PixWorld& source, float sourceOpacity) {
  const bool fields = mHost && mHost->GetFieldRendering();
  // Matching the destination's size satisfies the check in RenderToProcessMap.
  mCompositor = std::make_unique<ProcessMapCompositor>(int(mDestination->GetHeight()),
                                                       int(mDestination->GetWidth()), fields);
  RenderToProcessMap(source, mCompositor.get(), nullptr);
  const Pix colour = ShadowColour();
#if defined(KRV_BUILD_FLOAT)
  const CompositorScale opacity = mOpacity, sourceScale = sourceOpacity;
#else
  // The compositor takes both on the pixel scale; ours count 256 as full.
  const CompositorScale opacity = CompositorScale(int64_t(mOpacity) * kPixelFull / 256);
  // The source opacity is rescaled from 256 to the pixel scale and clamped, so 128 gives half of
  // kPixelFull and negative values give 0.
  const CompositorScale sourceScale =
      CompositorScale(std::clamp<int64_t>(TruncateToInt32(double(sourceOpacity) * double(kPixelFull) / 256.0), 0,
                                          kPixelFull));
#endif
  mCompositor->CompositeColor(source, *mDestination, kApplyNormal, 0.0f, colour, opacity, sourceScale,
                              CompositorOffset{mOrigin.h, mOrigin.v}, mGamma);
}
