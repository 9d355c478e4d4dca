// The position modes: ovals and distances to a point (11), rectangles (12), the distance to
// the frame edge (13), the linear gradient (21) and the distance to a line (22), weighed in
// 24.8 fixed point. The clock wipe (14) renders in ClockWipe.cpp.
#include <algorithm>
#include <cmath>

#include "chooser/ChooserLocation.h"
#include "chooser/PixelChooser.h"
#include "platform/math/NumericUtilities.h"
#include "platform/math/Saturate.h"

namespace {

// Range bounds stop at the largest frame a world can have.
constexpr float kLargestOffsetPixels = 32767.0f;
// Offsets are kept within 2^35 (far beyond any frame) so that their squares fit 64 bits.
constexpr int64_t kLargestOffset = int64_t(1) << 35;

// Pixels to 24.8, truncated toward zero: 1.5 becomes 384.
int64_t ToFixed(float pixels) { return TruncateToInt32(double(pixels) * 256.0); }

// A NaN passes through the clamp unchanged, which is why hiSquared tests for it later.
float ClampRange(float pixels) { return std::clamp(pixels, -kLargestOffsetPixels, kLargestOffsetPixels); }

int64_t Square(int64_t v) { return v * v; }

}  // namespace

// Offsets lose four bits before they are squared, so the limit of 2^35 becomes 2^31 and its square
// 2^62; the sum of two such squares still fits an unsigned 64-bit value.
int64_t RegionOffset(double value) {
  if (std::isnan(value)) return 0;
  return int64_t(std::clamp(value, -double(kLargestOffset), double(kLargestOffset)));
}

// The width must not be 0. A difference of 128 over a width of 256 gives 0.5 in the float build
// and 512 in the integer builds.
MapCell RegionRamp(int64_t difference, int64_t width) {
#if defined(KRV_BUILD_FLOAT)
  return MapCell(float(difference) / float(width));
#else
  return MapCell((difference * 1024) / width);
#endif
}

// The ramp of the two inward modes lies within the range and that of the other two lies beyond it,
// so an inverted region is not the exact complement of the plain one. With hi = 2560 and e = 256,
// kEdgeUpToHigh gives half weight at 2432, kEdgeAboveHigh gives it at 2688, and both give 0 at
// 2560.
MapCell RegionDistanceWeight(const ChooserRegion& r, int32_t edgeMode, int64_t d) {
  switch (edgeMode) {
    case PixelChooser::kEdgeUpToHigh:
      if (d <= r.hiMinusE) return kMapCellFull;
      if (d > r.hi) return 0;
      return RegionRamp(r.hi - d, r.e);
    case PixelChooser::kEdgeAboveHigh:
      if (d > r.hiPlusE) return kMapCellFull;
      if (d > r.hi) return RegionRamp(d - r.hi, r.e);
      return 0;
    case PixelChooser::kEdgeInside:
      if (d > r.hi || d < r.lo) return 0;
      // In a band narrower than two ramps the ramps overlap; mid then picks the nearer bound, so
      // the weight rises and falls without a jump to full.
      if (d < r.loPlusE || d > r.hiMinusE) return d < r.mid ? RegionRamp(d - r.lo, r.e) : RegionRamp(r.hi - d, r.e);
      return kMapCellFull;
    default:
      if (d >= r.lo && d <= r.hi) return 0;
      if (d > r.loMinusE && d < r.hiPlusE) return d < r.mid ? RegionRamp(r.lo - d, r.e) : RegionRamp(d - r.hi, r.e);
      return kMapCellFull;
  }
}

// Both shifts together remove the 16 fraction bits of the factor: an offset of 25600 (100 pixels)
// with a factor of 0.5 gives 25600 * 2048 >> 12 = 12800.
int64_t RegionScaled(const ChooserRegion& r, int64_t offset) {
  // The fixed factor is at most 1.0, so the product fits 32 bits below 2^19.
  if (offset > -(int64_t(1) << 19) && offset < (int64_t(1) << 19)) return (offset * (r.factorFixed >> 4)) >> 12;
  return RegionOffset(double(float(offset) * r.factor));
}

// The inverse of RegionScaled: an extent of 25600 with a factor of 0.5 becomes 51200. A factor too
// small for 16.16 makes the axis practically unbounded instead of dividing by zero.
int64_t RegionUnscaled(const ChooserRegion& r, int64_t extent) {
  if (r.factorFixed <= 0) return kLargestOffset;
  return RegionOffset(double(float(extent) / r.factor));
}

// Prepares what the line renderers read: thresholds, stretch, edge mode and the extras of each
// mode. It rewrites mLow, mHigh and mSoftness in place, so a second call without resetting them
// would apply the aspect again.
void PixelChooser::ConstructLocation() {
  ChooserRegion& r = mRegion;
  r = ChooserRegion{};
  const float aspect = mParms.pixelAspect;
  r.aspect = std::isfinite(aspect) && aspect > 0 ? aspect : 1.0f;
  const float s = mParms.softness;  // the ramp is taken before any scaling

  if (mMode == kChooseOval || mMode == kChooseRectangle || mMode == kChooseFrameEdge) {
    mLow *= r.aspect, mHigh *= r.aspect, mSoftness *= r.aspect;
  } else if (mMode == kChooseClockWipe) {
    // An inverted wipe becomes the complementary arc: 30..90 turns into 90..390. Clearing mInvert
    // keeps the inversion from being applied twice.
    if (mInvert) {
      const float low = mLow;
      mLow = mHigh;
      mHigh = low + 360.0f;
      mInvert = false;
    }
    CorrectAngleForAspect(mLow, r.aspect);
    CorrectAngleForAspect(mHigh, r.aspect);
  } else if (mMode == kChooseGradient || mMode == kChooseLineDistance) {
    // In these points x runs down the frame and y across it, the order PixelCentre uses. Lines of
    // a field lie two frame lines apart, hence the doubling of x.
    Vector2 p1 = mParms.point1, p2 = mParms.point2;
    if (mFieldRender) p1.x *= 2, p2.x *= 2;
    p1.y *= r.aspect, p2.y *= r.aspect;
    r.line = std::make_unique<LineOnPlane>(p1, p2);
    // Two equal points have no direction to measure along.
    r.zeroLength = !(r.line->length > 0.0f);
    r.columnCenters.resize(size_t(mWidth));
    for (int x = 0; x < mWidth; ++x) r.columnCenters[size_t(x)] = (float(x) + 0.5f) * r.aspect;
  }

  // The added pixel (1.66 for ovals) keeps the ramp from having zero width at softness 0: e is
  // then 256, or 424 for an oval. This smooths hard edges and keeps RegionRamp's divisor above 0.
  r.e = ToFixed(s + (mMode == kChooseOval ? 1.66f : 1.0f));
  const float high = ClampRange(mHigh), low = ClampRange(mLow);
  r.hi = ToFixed(high);
  r.lo = ToFixed(low);
  // Squares are held in sixteenths of a pixel: a high of 100 gives 2560000, which is 1600 squared.
  // hiPlusESquared reaches the same scale by shifting before it squares.
  r.hiSquared = std::isnan(high) ? 0 : int64_t(high * high * 256.0f);
  r.mid = (r.hi + r.lo) / 2;
  r.hiPlusE = r.hi + r.e, r.hiMinusE = r.hi - r.e;
  r.loPlusE = r.lo + r.e, r.loMinusE = r.lo - r.e;
  r.hiPlusESquared = Square(r.hiPlusE >> 4);

  const float stretch = mParms.stretch;
  // Either reading of the stretch yields a factor of at most 1 and the axis it applies to. As a
  // ratio, 0.5 halves horizontal offsets, making an oval twice as wide, and 2 halves vertical
  // ones. As an amount, 100 gives 1 / 4.3 horizontally and -100 the same vertically.
  if (mParms.stretchIsAmount == 0) {
    r.scaleHorizontal = stretch < 1;
    r.factor = r.scaleHorizontal ? stretch : 1.0f / stretch;
  } else {
    r.scaleHorizontal = stretch > 0;
    r.factor = 1.0f / ((r.scaleHorizontal ? stretch : -stretch) * 0.033f + 1.0f);
  }
  r.factorFixed = TruncateToInt32(double(r.factor) * 65536.0);

  // When the low bound plus the softness does not get above 0, there is no inner edge to draw and
  // the one-sided modes serve; a low of 10 pixels with no softness gives 2560 and selects a band.
  mEdgeMode = ToFixed(mSoftness) + r.lo < 1 ? (mInvert ? kEdgeAboveHigh : kEdgeUpToHigh)
                                            : (mInvert ? kEdgeOutside : kEdgeInside);

  // The stretch goes into the extents once, so the rectangle's pixels need no scaling of their
  // own.
  if (mMode == kChooseRectangle) {
    r.extentV = r.scaleHorizontal ? r.hi : RegionUnscaled(r, r.hi);
    r.extentH = r.scaleHorizontal ? RegionUnscaled(r, r.hi) : r.hi;
  }
  if (mMode == kChooseClockWipe) {
    r.a0 = ToFixed(mLow);
    r.a1 = ToFixed(mHigh);
    r.span = r.a1 - r.a0;
    // The extra 1 keeps the angular ramp from having zero width at softness 0.
    r.ea = int64_t(TruncateToInt32(double(s) * 256.0)) + 1;
    r.middle = (r.a0 + r.a1) / 2;
  }
}

namespace {

// The 24.8 offset of a line from the region's centre: doubled for field lines, divided by
// the pixel aspect.
int64_t LineOffset(const PixelChooser& c, uint32_t line, bool magnitude) {
  int64_t dv = int64_t(line) * 256 - c.mCenterVFixed;
  if (magnitude) dv = std::abs(dv);
  if (c.mFieldRender) dv *= 2;
  return RegionOffset(double(dv) / double(c.mRegion.aspect));
}

int64_t ColumnOffset(const PixelChooser& c, int x) { return int64_t(x) * 256 - c.mCenterHFixed; }

bool Inward(int32_t edgeMode) {
  return edgeMode == PixelChooser::kEdgeUpToHigh || edgeMode == PixelChooser::kEdgeInside;
}

void RenderOval(const PixelChooser& c, uint32_t line, MapCell* weights, int width) {
  const ChooserRegion& r = c.mRegion;
  const bool inward = Inward(c.mEdgeMode);
  const MapCell outside = inward ? MapCell(0) : kMapCellFull;
  int64_t dv = LineOffset(c, line, false);
  if (!r.scaleHorizontal) dv = RegionScaled(r, dv);
  // Lines beyond the disc are uniform; lines above it fall out of the distance test alike.
  if (std::abs(dv) > (inward ? r.hi : r.hiPlusE)) {
    std::fill(weights, weights + width, outside);
    return;
  }
  const int64_t dv4 = dv >> 4;
  // The half-width of the disc on this line; where the squares' rounding leaves nothing to
  // take the root of, every pixel goes through the distance test.
  int first = 0, last = width - 1;
  // Pythagoras on this line: the squared radius less the squared vertical offset leaves the
  // squared half-width, still in sixteenths of a pixel.
  const int64_t spanSquared = (inward ? r.hiSquared : r.hiPlusESquared) - Square(dv4);
  if (spanSquared >= 0) {
    int64_t xh = 16 * int64_t(IntegerSquareRoot(uint64_t(spanSquared)));
    // The half-width was found on the stretched axis, while the columns are counted in unstretched
    // pixels.
    if (r.scaleHorizontal) xh = RegionUnscaled(r, xh);
    // Columns whose offset x * 256 - centre lies within -xh .. xh.
    const int64_t lowest = c.mCenterHFixed - xh, highest = c.mCenterHFixed + xh;
    // Rounds up for the first column and down for the last: bounds of 300 and 1000 give columns 2
    // and 3. Negative bounds are handled apart because integer division truncates toward zero.
    const int64_t from = lowest <= 0 ? 0 : (lowest + 255) / 256;
    const int64_t to = highest < 0 ? -1 : highest / 256;
    first = int(std::clamp<int64_t>(from, 0, width));
    last = int(std::clamp<int64_t>(to, -1, width - 1));
  }
  for (int x = 0; x < std::min(first, width); ++x) weights[x] = outside;
  for (int x = first; x <= last; ++x) {
    int64_t dh = ColumnOffset(c, x);
    if (r.scaleHorizontal) dh = RegionScaled(r, dh);
    const int64_t dh4 = dh >> 4;
    const int64_t d = 16 * int64_t(IntegerSquareRoot(uint64_t(Square(dh4)) + uint64_t(Square(dv4))));
    weights[x] = RegionDistanceWeight(r, c.mEdgeMode, d);
  }
  // Starting at the larger of the two avoids refilling columns when the span is empty.
  for (int x = std::max(last + 1, first); x < width; ++x) weights[x] = outside;
}

MapCell AxisInside(int64_t t, int64_t extent, int64_t e) {
  if (t <= extent - e) return kMapCellFull;
  if (t <= extent) return RegionRamp(extent - t, e);
  return 0;
}

MapCell AxisOutside(int64_t t, int64_t extent, int64_t e) {
  if (t <= extent) return 0;
  if (t <= extent + e) return RegionRamp(t - extent, e);
  return kMapCellFull;
}

// The smaller axis weight wins inside and the larger one outside, so corners stay square. Both
// inward modes weigh alike here, using just the high extents.
void RenderRectangle(const PixelChooser& c, uint32_t line, MapCell* weights, int width) {
  const ChooserRegion& r = c.mRegion;
  const int64_t tv = LineOffset(c, line, true);
  if (Inward(c.mEdgeMode)) {
    if (tv > r.extentV) {
      std::fill(weights, weights + width, MapCell(0));
      return;
    }
    const MapCell wv = AxisInside(tv, r.extentV, r.e);
    for (int x = 0; x < width; ++x)
      weights[x] = std::min(wv, AxisInside(std::abs(ColumnOffset(c, x)), r.extentH, r.e));
  } else {
    if (tv > r.extentV + r.e) {
      std::fill(weights, weights + width, kMapCellFull);
      return;
    }
    const MapCell wv = AxisOutside(tv, r.extentV, r.e);
    for (int x = 0; x < width; ++x)
      weights[x] = std::max(wv, AxisOutside(std::abs(ColumnOffset(c, x)), r.extentH, r.e));
  }
}

void RenderFrameEdge(const PixelChooser& c, uint32_t line, MapCell* weights, int width) {
  const int64_t rows = std::min<int64_t>(line, int64_t(c.mHeight) - line);
  // A field line counts as two frame lines, so its step is 512 instead of 256.
  const int64_t dv = RegionOffset(double(rows * (c.mFieldRender ? 512 : 256)) / double(c.mRegion.aspect));
  for (int x = 0; x < width; ++x) {
    const int64_t dh = int64_t(std::min(x, c.mWidth - x)) * 256;
    weights[x] = RegionDistanceWeight(c.mRegion, c.mEdgeMode, std::min(dv, dh));
  }
}

Vector2 PixelCentre(const PixelChooser& c, uint32_t line, int x) {
  const float v = (float(line) + 0.5f) * (c.mFieldRender ? 2.0f : 1.0f);
  return Vector2{v, c.mRegion.columnCenters[size_t(x)]};
}

void RenderGradient(const PixelChooser& c, uint32_t line, MapCell* weights, int width) {
  const ChooserRegion& r = c.mRegion;
  if (r.zeroLength) {
    std::fill(weights, weights + width, c.mInvert ? MapCell(0) : kMapCellFull);
    return;
  }
  for (int x = 0; x < width; ++x) {
#if defined(KRV_BUILD_FLOAT)
    const MapCell w = r.line->RelativeDistanceAlongLineNormalize(PixelCentre(c, line, x));
#else
    const MapCell w = r.line->RelativeDistanceAlongLineNormalize1024(PixelCentre(c, line, x));
#endif
    // The gradient has no edge mode, so the inversion is applied to the weight itself.
    weights[x] = c.mInvert ? kMapCellFull - w : w;
  }
}

void RenderLineDistance(const PixelChooser& c, uint32_t line, MapCell* weights, int width) {
  const ChooserRegion& r = c.mRegion;
  for (int x = 0; x < width; ++x) {
    const int64_t d = TruncateToInt32(256.0 * double(r.line->DistanceToPoint(PixelCentre(c, line, x))));
    weights[x] = RegionDistanceWeight(r, c.mEdgeMode, d);
  }
}

}  // namespace

void PixelChooser::MPRenderLineByLocation(uint32_t line, MapCell* weights) {
  // The map's column count limits the width, so a map narrower than the frame is not written past
  // its end.
  const int width = std::max(0, mCurrentMap ? std::min(mWidth, mCurrentMap->Columns()) : mWidth);
  switch (mMode) {
    case kChooseOval: RenderOval(*this, line, weights, width); break;
    case kChooseRectangle: RenderRectangle(*this, line, weights, width); break;
    case kChooseFrameEdge: RenderFrameEdge(*this, line, weights, width); break;
    case kChooseClockWipe: RenderClockWipeLine(*this, line, weights, width); break;
    // The width is also held to the prepared column centres, which PixelCentre indexes without a
    // check.
    case kChooseGradient: RenderGradient(*this, line, weights, std::min(width, int(mRegion.columnCenters.size()))); break;
    case kChooseLineDistance:
      RenderLineDistance(*this, line, weights, std::min(width, int(mRegion.columnCenters.size())));
      break;
    default: break;  // the mask path renders through its spline lines
  }
}
