/*
 * Predicts from a PcParms which weight a distance should get, in two forms that share no
 * functions. RangeOf reduces the settings to bounds, ramp width and edge mode; DistanceWeights
 * then runs Weight through Over to get the span of weights allowed around a distance. Fixed32Of
 * and DistanceWeight32 do the same job in integers and give one exact cell. Both number the edge
 * modes alike, so a test can hold either against the chooser's own.
 */
#pragma once

// Independent references for the position modes: the geometry in exact (double) arithmetic,
// with the weight a pixel may take for any distance within a tolerance of its own, and the
// 32-bit fixed-point formulas the mended 64-bit ones must equal where those are defined.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "chooser/PcParms.h"
#include "pixelops/processmap/ProcessMap.h"

namespace RegionRef {

// The range set-up in pixels, as the chooser derives it from its settings.
struct Range {
  double hi = 0, lo = 0, e = 1;
  int edge = 1;  // 0 above high, 1 up to high, 2 inside the band, 3 outside it
  double aspect = 1, field = 1;
  double k = 1;  // stretch factor on one axis
  bool scaleH = false;
};

inline Range RangeOf(const PcParms& p, bool fieldRender) {
  Range r;
  // An aspect that is zero, negative or not finite counts as 1.
  r.aspect = std::isfinite(p.pixelAspect) && p.pixelAspect > 0 ? p.pixelAspect : 1.0;
  r.field = fieldRender ? 2.0 : 1.0;
  const bool scaled = p.mode == kChooseOval || p.mode == kChooseRectangle || p.mode == kChooseFrameEdge;
  const double scale = scaled ? r.aspect : 1.0;
  r.hi = std::clamp(double(p.high) * scale, -32767.0, 32767.0);
  r.lo = std::clamp(double(p.low) * scale, -32767.0, 32767.0);
  // Even with no softness the ramp is at least 1 px wide, so Weight has something to divide by.
  r.e = double(p.softness) + (p.mode == kChooseOval ? 1.66 : 1.0);
  // The sum is taken in 1/256 px. A low of -3 with a softness of 3 gives 0, so only high bounds
  // the range; a low of 10 gives 3328, which makes it a band.
  const bool inward = std::trunc(double(p.softness) * scale * 256) + std::trunc(r.lo * 256) < 1;
  r.edge = inward ? (p.invert ? 0 : 1) : (p.invert ? 3 : 2);
  // The factor shrinks offsets along the longer axis, so that high measures the shorter one. A
  // ratio of 0.5 halves horizontal offsets; a ratio of 4 quarters vertical ones.
  if (p.stretchIsAmount == 0) {
    r.scaleH = p.stretch < 1;
    r.k = r.scaleH ? p.stretch : 1.0 / p.stretch;
  } else {
    r.scaleH = p.stretch > 0;
    r.k = 1.0 / (std::fabs(double(p.stretch)) * 0.033 + 1.0);
  }
  return r;
}

// The weight of a distance d (pixels) under the range's edge mode.
inline double Weight(const Range& r, double d) {
  const double hi = r.hi, lo = r.lo, e = r.e, mid = (hi + lo) / 2;
  switch (r.edge) {
    case 1: return d <= hi - e ? 1 : d > hi ? 0 : (hi - d) / e;
    case 0: return d > hi + e ? 1 : d > hi ? (d - hi) / e : 0;
    case 2:
      if (d > hi || d < lo) return 0;
      // In a band narrower than two ramps, mid decides which ramp counts. With lo 10, hi 14 and e
      // 5 the weight peaks at 12 with 2 / 5 = 0.4 and never reaches 1.
      if (d < lo + e || d > hi - e) return d < mid ? (d - lo) / e : (hi - d) / e;
      return 1;
    default:
      if (d >= lo && d <= hi) return 0;
      if (d > lo - e && d < hi + e) return d < mid ? (lo - d) / e : (d - hi) / e;
      return 1;
  }
}

struct Interval {
  double low, high;
};

// Every weight a piecewise-linear weighing f(t) takes for t within tolerance of t0.
template <typename F>
Interval Over(F f, double t0, double tolerance, std::initializer_list<double> breaks) {
  Interval w{std::min(f(t0 - tolerance), f(t0 + tolerance)), std::max(f(t0 - tolerance), f(t0 + tolerance))};
  for (double b : breaks) {
    if (b <= t0 - tolerance || b >= t0 + tolerance) continue;
    // Between breaks f is linear, so its extremes lie at the window's ends or at a break. The
    // neighbours on both sides are read too, so that both pieces meeting there count.
    for (double t : {b, std::nextafter(b, -1e300), std::nextafter(b, 1e300)}) {
      w.low = std::min(w.low, f(t));
      w.high = std::max(w.high, f(t));
    }
  }
  return w;
}

inline Interval DistanceWeights(const Range& r, double d, double tolerance) {
  const double hi = r.hi, lo = r.lo, e = r.e;
  return Over([&](double t) { return Weight(r, t); }, d, tolerance,
              {hi, hi - e, hi + e, lo, lo - e, lo + e, (hi + lo) / 2});
}

inline double AxisInside(double t, double extent, double e) {
  return t <= extent - e ? 1 : t <= extent ? (extent - t) / e : 0;
}
inline double AxisOutside(double t, double extent, double e) {
  return t <= extent ? 0 : t <= extent + e ? (t - extent) / e : 1;
}

// ---- The 32-bit formulas, clamps included ------------------------------------------------

inline uint32_t SquareRoot32(uint32_t v) {
  uint32_t r = 0;
  // Settles one bit of the root per pass and rounds down. For 15, bit 4 leaves v = 11 and r = 4,
  // then bit 1 makes r = 2 + 1 = 3.
  for (uint32_t bit = 1u << 30; bit; bit >>= 2) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return r;
}

inline MapCell Ramp32(int32_t difference, int32_t width) {
#if defined(KRV_BUILD_FLOAT)
  return MapCell(float(difference) / float(width));
#else
  // The shift fits 32 bits only while the difference stays below 2^21, which is 8192 px. 3 px of a
  // 5 px ramp give (768 << 10) / 1280 = 614.
  return MapCell((difference << 10) / width);
#endif
}

struct Fixed32 {
  int32_t hi, lo, e, mid, hiPlusE, hiMinusE, loPlusE, loMinusE, hiSquared, hiPlusESquared;
  float k;
  int32_t kFixed;
  bool scaleH;
  int32_t extentV, extentH;
  float aspect;
  int edge;
};

inline Fixed32 Fixed32Of(const PcParms& p) {
  Fixed32 f{};
  f.aspect = p.pixelAspect;
  const bool scaled = p.mode == kChooseOval || p.mode == kChooseRectangle || p.mode == kChooseFrameEdge;
  const float scale = scaled ? f.aspect : 1.0f;
  // The bound is the root of 2^23: a larger square, times 256, would not fit 32 bits.
  const float high = std::clamp(p.high * scale, -2896.3093f, 2896.3093f);
  const float low = std::clamp(p.low * scale, -2896.3093f, 2896.3093f);
  f.e = int32_t((p.softness + (p.mode == kChooseOval ? 1.66f : 1.0f)) * 256.0f);
  f.hi = int32_t(high * 256.0f);
  f.lo = int32_t(low * 256.0f);
  f.hiSquared = int32_t(std::min(high * high, 8388608.0f) * 256.0f);
  f.mid = (f.hi + f.lo) / 2;
  f.hiPlusE = f.hi + f.e, f.hiMinusE = f.hi - f.e, f.loPlusE = f.lo + f.e, f.loMinusE = f.lo - f.e;
  // Shifting by 4 turns 1/256 px into 1/16 px, the same squared unit as hiSquared.
  f.hiPlusESquared = (f.hiPlusE >> 4) * (f.hiPlusE >> 4);
  if (p.stretchIsAmount == 0) {
    f.scaleH = p.stretch < 1;
    f.k = f.scaleH ? p.stretch : 1.0f / p.stretch;
  } else {
    f.scaleH = p.stretch > 0;
    f.k = 1.0f / ((f.scaleH ? p.stretch : -p.stretch) * 0.033f + 1.0f);
  }
  f.kFixed = int32_t(double(f.k) * 65536.0);
  const bool inward = int32_t(p.softness * scale * 256.0f) + f.lo < 1;
  f.edge = inward ? (p.invert ? 0 : 1) : (p.invert ? 3 : 2);
  // Undoes the stretch to get the longer half side: 10 px at k = 0.5 is 2560 / 0.5 = 5120, or 20
  // px.
  const int32_t unscaled = int32_t(float(f.hi) / f.k);
  f.extentV = f.scaleH ? f.hi : unscaled;
  f.extentH = f.scaleH ? unscaled : f.hi;
  return f;
}

inline int32_t Scaled32(const Fixed32& f, int32_t offset) {
  // k is at most 1, so k >> 4 is at most 2^12 and offsets below 2^19 keep the product within 32
  // bits. Larger ones go through float, which truncates towards zero where the shift rounds down.
  if (offset > -(1 << 19) && offset < (1 << 19)) return (offset * (f.kFixed >> 4)) >> 12;
  return int32_t(float(offset) * f.k);
}

inline MapCell DistanceWeight32(const Fixed32& f, int32_t d) {
  switch (f.edge) {
    case 1: return d <= f.hiMinusE ? kMapCellFull : d > f.hi ? MapCell(0) : Ramp32(f.hi - d, f.e);
    case 0: return d > f.hiPlusE ? kMapCellFull : d > f.hi ? Ramp32(d - f.hi, f.e) : MapCell(0);
    case 2:
      if (d > f.hi || d < f.lo) return 0;
      // The test before has bounded d by lo and hi, so neither difference is negative.
      if (d < f.loPlusE || d > f.hiMinusE) return d < f.mid ? Ramp32(d - f.lo, f.e) : Ramp32(f.hi - d, f.e);
      return kMapCellFull;
    default:
      if (d >= f.lo && d <= f.hi) return 0;
      if (d > f.loMinusE && d < f.hiPlusE) return d < f.mid ? Ramp32(f.lo - d, f.e) : Ramp32(d - f.hi, f.e);
      return kMapCellFull;
  }
}

}  // namespace RegionRef
