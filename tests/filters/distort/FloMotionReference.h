// Flo Motion's mapping in double precision: each knot pushes a pixel's sample point along the
// pixel's offset from it by strength / (distance² + 2^(10 falloff)), distances measured in
// full-resolution pixels; "Wrap Edges" folds the point mirror-wise into the layer (at best
// quality into the layer narrowed by the box on each side), an axis whose period is not
// positive staying unfolded. At best quality the box grows with both factors.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "DistortMappingReference.h"

namespace distorttest {

inline constexpr uint32_t kFloFineID = 0x8E0001;
inline constexpr uint32_t kFloKnot1ID = 0x8E0002;
inline constexpr uint32_t kFloAmount1ID = 0x8E0004;
inline constexpr uint32_t kFloKnot2ID = 0x8E0005;
inline constexpr uint32_t kFloAmount2ID = 0x8E0007;
inline constexpr uint32_t kFloWrapID = 0x8E0008;
inline constexpr uint32_t kFloAntiAliasID = 0x8E0009;
inline constexpr uint32_t kFloFalloffID = 0x8E000A;

struct FloSettings {
  double amount1 = 0.0, amount2 = 0.0;
  double knot1X = 0.25, knot1Y = 0.25, knot2X = 0.75, knot2Y = 0.75;
  double falloff = 1.0, undistort = 0.0;
  bool wrap = true, fine = false;
  int antiAlias = 0;
  // The host's view: pixel aspect and downsampling.
  double pixelAspect = 1.0, downX = 1.0, downY = 1.0;
  bool highQuality = false;
};

inline void Apply(BaseKeyFrame& key, const FloSettings& s) {
  SetFloat(key, kFloAmount1ID, float(s.amount1));
  SetFloat(key, kFloAmount2ID, float(s.amount2));
  SetFloat(key, kFloKnot1ID, float(s.knot1X));
  SetFloat(key, kFloKnot1ID + 1, float(s.knot1Y));
  SetFloat(key, kFloKnot2ID, float(s.knot2X));
  SetFloat(key, kFloKnot2ID + 1, float(s.knot2Y));
  SetFloat(key, kFloFalloffID, float(s.falloff));
  SetFloat(key, 0x7A0008, float(s.undistort));
  SetInt(key, kFloWrapID, s.wrap ? 1 : 0);
  SetInt(key, kFloFineID, s.fine ? 1 : 0);
  SetInt(key, kFloAntiAliasID, s.antiAlias);
}

// Both knots' strength for a destination of w x h: the diagonal in full-resolution pixels
// times 40 x amount x (2 falloff + 1), a twentieth of it with "Fine Controls".
inline double FloStrength(const FloSettings& s, long w, long h, double amount) {
  const double c = double(w - 1) / s.downX, r = double(h - 1) / s.downY;
  return std::sqrt(c * c + r * r) * 40.0 * amount * (2.0 * s.falloff + 1.0) / (s.fine ? 20.0 : 1.0);
}

inline double FloFalloffConstant(const FloSettings& s) { return std::pow(2.0, 10.0 * s.falloff); }

// The mirrored wrap: [0, period] repeated, every other copy reversed, shifted by `offset`.
// `imprecise` is set where single precision cannot follow to a few thousandths of a pixel: a
// far point, or one folded many times over a period that is itself rounded.
inline double FloFold(double p, double period, double offset, double last, bool& seam, bool& imprecise) {
  imprecise = imprecise || 3e-7 * std::fabs(p) > 0.003;
  if (!(period > 0.0)) return p;
  const double q = p / period, n = std::floor(q);
  seam = seam || q - n < 1e-5 || q - n > 1.0 - 1e-5;
  imprecise = imprecise || std::fabs(n) * 2e-7 * (std::fabs(last) + 2.0 * offset) > 0.003;
  p = p - n * period + offset;
  return std::fmod(n, 2.0) != 0.0 ? last - p : p;
}

inline Mapped FloMap(const FloSettings& s, long w, long h, long column, long row,
                     const std::function<double(long, long)>& weight = nullptr) {
  const double a = s.pixelAspect, x = double(column) * a, y = double(row);
  const double f = FloFalloffConstant(s);
  const double wgt = weight ? weight(column, row) : 1.0;
  double t = s.undistort / 100.0;
  t = t + (1.0 - t) * (1.0 - wgt);
  const double keep = wgt == 0.0 ? 0.0 : 1.0 - t;
  double px = x, py = y, factors = 0.0;
  for (const auto& [amount, kx, ky] : {std::tuple{s.amount1, s.knot1X, s.knot1Y}, std::tuple{s.amount2, s.knot2X, s.knot2Y}}) {
    const double ex = (x - double(w) * kx * a) / s.downX, ey = (y - double(h) * ky) / s.downY;
    const double factor = FloStrength(s, w, h, amount) / (ex * ex + ey * ey + f) * keep;
    px += ex * factor * s.downX;
    py += ey * factor * s.downY;
    factors += std::fabs(factor);
  }
  px /= a;
  Mapped m;
  m.kind = Mapped::kSample;
  double box = 0.0;
  const double maxColumn = double(w - 1), maxRow = double(h - 1);
  double periodX = maxColumn, periodY = maxRow;
  if (s.highQuality) {
    const double unbounded = factors * (double(s.antiAlias) + 1.0) * 0.25 + 0.25;
    box = std::min(unbounded, 64.0);
    periodX -= 2.0 * box;
    periodY -= 2.0 * box;
    // Where the period reaches 0 the wrap starts or stops.
    m.undecided = std::fabs(periodX) < 1e-3 || std::fabs(periodY) < 1e-3 || std::fabs(unbounded - 64.0) < 1e-3;
    m.hw = m.hh = box / 2.0;
  }
  bool seam = false, imprecise = false;
  if (s.wrap) {
    px = FloFold(px, periodX, box, maxColumn, seam, imprecise);
    py = FloFold(py, periodY, box, maxRow, seam, imprecise);
    // At a seam the single-precision copy number may come out either side; the point does
    // not move there, but the nearest pixel of a point on the last column's edge may.
    m.undecided = m.undecided || (seam && !s.highQuality);
  } else {
    FloFold(px, 0.0, 0.0, 0.0, seam, imprecise);
    FloFold(py, 0.0, 0.0, 0.0, seam, imprecise);
  }
  m.undecided = m.undecided || imprecise;
  // The nearest pixel is the truncated position's: a point above -1 reads column (row) 0,
  // given here as the same point one pixel on.
  if (!s.highQuality) {
    if (px > -1.0 && px < 0.0) px += 1.0;
    if (py > -1.0 && py < 0.0) py += 1.0;
  }
  m.x = px;
  m.y = py;
  // Undisplaced, the point is the pixel's own (or its fold's), exactly.
  m.exact = factors == 0.0;
  // The resampler takes a box that misses the source as transparent before it widens a
  // narrow box to one pixel.
  if (s.highQuality) {
    const double h2 = box / 2.0;
    auto misses = [&](double p, long n) { return p + 0.5 + h2 < 0.0 || p + 0.5 - h2 >= double(n); };
    auto near = [&](double p, long n) {
      return std::fabs(p + 0.5 + h2) < 0.01 || std::fabs(p + 0.5 - h2 - double(n)) < 0.01;
    };
    if (misses(px, w) || misses(py, h)) m.kind = Mapped::kTransparent;
    m.undecided = m.undecided || near(px, w) || near(py, h);
    // A narrow box across the border is widened to whole 256ths on either side, which moves
    // its covered share by up to two of them.
    auto across = [&](double p, long n) {
      const double c = p + 0.5;
      return (c - 0.5 < 0.0 && c + 0.5 > 0.0) || (c - 0.5 < double(n) && c + 0.5 > double(n));
    };
    if (h2 < 0.5 && (across(px, w) || across(py, h))) m.undecided = true;
  }
  return m;
}

}  // namespace distorttest
