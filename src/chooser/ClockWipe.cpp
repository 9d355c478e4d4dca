// The clock wipe (mode 14): pixels weigh by their angle around the centre. Each line is cut
// into runs along the rays: runs no ray crosses fill with one weight where the angle law
// agrees at both ends (the angle changes monotonically along a line), the others take the
// law per pixel, and pixels the start or end ray crosses are further limited by the ray's
// hard edge.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "chooser/ChooserLocation.h"
#include "chooser/PixelChooser.h"
#include "platform/math/LookupTables.h"

namespace {

constexpr int64_t kFullTurn = 360 * 256;
constexpr int64_t kHalfTurn = 180 * 256;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

double FieldScale(const PixelChooser& c) { return c.mFieldRender ? 2.0 : 1.0; }

double Wrap180(double degrees) {
  double a = std::fmod(degrees, 360.0);
  if (a > 180.0) a -= 360.0;
  if (a < -180.0) a += 360.0;
  return a;
}

int64_t Modulo(int64_t a, int64_t m) {
  const int64_t r = a % m;
  return r < 0 ? r + m : r;
}

int64_t CircularDistance(int64_t a, int64_t b) {
  const int64_t m = Modulo(a - b, kFullTurn);
  return std::min(m, kFullTurn - m);
}

// The columns whose pixels a ray touches on a line: where it crosses the line's top and
// bottom edges, or the centre where it starts inside the line. A crossing at column c
// belongs to the pixel (c - 1, c].
bool RayColumns(const PixelChooser& c, int ray, int line, int width, int& from, int& to) {
  const ChooserRegion& r = c.mRegion;
  const double cV = c.mCenterV, cH = c.mCenterH;
  double xa, xb;
  if (r.rays.horizontal[ray]) {
    if (!(line <= cV && cV <= line + 1)) return false;
    xa = cH;
    xb = r.rays.cosine[ray] > 0 ? 1e20 : -1e20;
  } else if (r.rays.sine[ray] > 0) {
    if (line + 1 < cV) return false;
    xa = line >= cV ? double(r.angleRanges[size_t(line)].crossing[ray]) : cH;
    xb = r.angleRanges[size_t(line) + 1].crossing[ray];
  } else {
    if (line > cV) return false;
    xa = r.angleRanges[size_t(line)].crossing[ray];
    xb = line + 1 <= cV ? double(r.angleRanges[size_t(line) + 1].crossing[ray]) : cH;
  }
  if (std::isnan(xa) || std::isnan(xb)) return false;
  const double low = std::ceil(std::min(xa, xb)) - 1, high = std::ceil(std::max(xa, xb)) - 1;
  if (high < 0 || low > width - 1) return false;
  from = int(std::max(low, 0.0));
  to = int(std::min(high, double(width - 1)));
  return true;
}

MapCell LawAt(const PixelChooser& c, int line, int x) {
  return ClockWipeAngleLaw(c.mRegion, ClockWipePixelAngle(c, line, x));
}

}  // namespace

int64_t ClockWipePixelAngle(const PixelChooser& c, int line, int x) {
  int64_t dv = int64_t(line) * 256 - c.mCenterVFixed;
  if (c.mFieldRender) dv *= 2;
  int64_t dh = int64_t(x) * 256 - c.mCenterHFixed;
  // A centre far off the frame: halving both keeps the angle and fits the arctangent.
  constexpr int64_t kLimit = int64_t(1) << 30;
  while (dv > kLimit || dv < -kLimit || dh > kLimit || dh < -kLimit) dv /= 2, dh /= 2;
  return FixedArcTan2Degrees(int32_t(dv), int32_t(dh)) >> 8;
}

MapCell ClockWipeAngleLaw(const ChooserRegion& r, int64_t a) {
  const int64_t d = r.span, ea = r.ea;
  if (d < kFullTurn) {
    const int64_t ap = Modulo(a - r.a0, kFullTurn);
    if (ap > r.middle - r.a0) {
      if (ap > d) return 0;
      if (ap <= d - ea) return kMapCellFull;
      return RegionRamp(d - ap, ea);
    }
    return ap < ea ? RegionRamp(ap, ea) : kMapCellFull;
  }
  // A full turn or more: the law falls off on both sides of the middle's opposite.
  const int64_t ap = Modulo(a - r.middle + kHalfTurn, kFullTurn) - kHalfTurn;
  const int64_t q = d - 2 * ea;
  if (ap > q) return ap - q <= ea ? RegionRamp(ea - (ap - q), ea) : MapCell(0);
  if (ap < -q) return -q - ap <= ea ? RegionRamp(ea - (-q - ap), ea) : MapCell(0);
  return kMapCellFull;
}

void PixelChooser::MakeAngleLineRanges() {
  ChooserRegion& r = mRegion;
  r.angleRanges.clear();
  gFixedArcTanDegrees.Initialize();
  const double low = mLow, high = mHigh, soft = mSoftness;
  const double angles[kAngleRayCount] = {low, high, low + soft + 1, high - soft - 1, (low + high) / 2 + 180};
  const double cV = mCenterV, cH = mCenterH;
  // Settings that are not numbers leave every pixel to the angle law.
  if (!std::isfinite(cV) || !std::isfinite(cH)) return;
  for (double a : angles)
    if (!std::isfinite(a)) return;

  AngleRays& rays = r.rays;
  for (int i = 0; i < kAngleRayCount; ++i) {
    const double a = Wrap180(angles[i]);
    rays.cosine[i] = std::cos(a * kRadiansPerDegree);
    rays.sine[i] = std::sin(a * kRadiansPerDegree);
    rays.horizontal[i] = std::fabs(a) < 0.001 || std::fabs(a) > 179.999;
  }
  try {
    r.angleRanges.resize(size_t(mHeight) + 1);
  } catch (const std::bad_alloc&) {
    r.angleRanges.clear();
    mValid = false;
    return;
  }
  const double f = FieldScale(*this);
  const float none = std::numeric_limits<float>::quiet_NaN();
  for (int y = 0; y <= mHeight; ++y) {
    const double dy = (y - cV) * f;
    for (int i = 0; i < kAngleRayCount; ++i) {
      const bool reaches = !rays.horizontal[i] && dy * rays.sine[i] >= 0;
      r.angleRanges[size_t(y)].crossing[i] = reaches ? float(cH + dy * rays.cosine[i] / rays.sine[i]) : none;
    }
  }
}

void PixelChooser::MakePixelChooserRegions(int line, PixelChooserRegion* runs, int& count) const {
  count = 0;
  const int width = mWidth;
  if (width <= 0) return;
  if (mRegion.angleRanges.empty() || line < 0 || line >= mHeight) {
    runs[count++] = PixelChooserRegion{kRunAngleLaw, width};
    return;
  }
  struct Span {
    int from, to;
    int32_t kind;
  } spans[kAngleRayCount];
  int spanCount = 0;
  int breaks[2 * kAngleRayCount + 2];
  int breakCount = 0;
  breaks[breakCount++] = 0;
  breaks[breakCount++] = width;
  for (int ray = 0; ray < kAngleRayCount; ++ray) {
    int from = 0, to = 0;
    if (!RayColumns(*this, ray, line, width, from, to)) continue;
    spans[spanCount++] = Span{from, to, ray == kRayStart || ray == kRayEnd ? kRunRayEdge : kRunAngleLaw};
    breaks[breakCount++] = from;
    breaks[breakCount++] = to + 1;
  }
  // A dozen values at most: sorted in place, duplicates dropped.
  for (int i = 1; i < breakCount; ++i)
    for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j) std::swap(breaks[j - 1], breaks[j]);
  breakCount = int(std::unique(breaks, breaks + breakCount) - breaks);

  for (int i = 0; i + 1 < breakCount; ++i) {
    const int begin = breaks[i], end = breaks[i + 1];
    int32_t kind = -1;
    for (int s = 0; s < spanCount; ++s)
      if (spans[s].from <= begin && begin <= spans[s].to) kind = std::max(kind, spans[s].kind);
    if (kind < 0) {
      // No ray crosses these pixels: one weight fills them when both ends agree on it.
      const MapCell first = LawAt(*this, line, begin), last = LawAt(*this, line, end - 1);
      kind = first != last                ? kRunAngleLaw
             : first == kMapCellFull      ? kRunChosen
             : first == MapCell(0)        ? kRunUnchosen
                                          : kRunAngleLaw;
    }
    if (count > 0 && runs[count - 1].kind == kind) {
      runs[count - 1].end = end;
    } else {
      runs[count++] = PixelChooserRegion{kind, end};
    }
  }
}

int PixelChooser::AngleAntiAliasFactor(int line, int x, bool startRay) const {
  double theta = std::fmod(double(startRay ? mLow : mHigh), 360.0);
  if (theta < 0) theta += 360.0;
  if (std::isnan(theta)) return 0;
  // Whether the sector lies right of the ray where it crosses a line.
  const bool side = startRay ? theta > 180.0 : theta < 180.0;
  const double cV = mCenterV, cH = mCenterH;
  auto centreSide = [&] {
    const double radians = theta * kRadiansPerDegree;
    const double dh = x + 0.5 - cH, dv = (line + 0.5 - cV) * FieldScale(*this);
    const double cross = std::cos(radians) * dv - std::sin(radians) * dh;
    return int(startRay ? cross > 0 : cross < 0);
  };

  if (theta < 0.01 || std::fabs(theta - 180.0) < 0.01 || theta > 359.9) {
    int v;
    if (line + 1 <= cV) v = startRay ? 0 : 1;
    else if (line > cV + 1) v = startRay ? 1 : 0;
    else return centreSide();
    return std::fabs(theta - 180.0) < 0.01 ? 1 - v : v;
  }
  if (std::fabs(theta - 90.0) < 0.01 || std::fabs(theta - 270.0) < 0.01) {
    if (x > cH) return side ? 1 : 0;
    if (x + 1 < cH) return side ? 0 : 1;
    return centreSide();
  }
  const std::vector<AngleLineRange>& ranges = mRegion.angleRanges;
  if (line >= 0 && size_t(line) + 1 < ranges.size()) {
    const int ray = startRay ? kRayStart : kRayEnd;
    const double top = ranges[size_t(line)].crossing[ray], bottom = ranges[size_t(line) + 1].crossing[ray];
    // Through the top and the bottom edge: the part left of the ray, truncated.
    if (top > x && top <= x + 1 && bottom > x && bottom <= x + 1) {
      const int v = std::min(1, int(((top + bottom) - 2.0 * x) / 2.0));
      return side ? 1 - v : v;
    }
  }
  return centreSide();
}

void RenderClockWipeLine(const PixelChooser& c, uint32_t line, MapCell* weights, int width) {
  PixelChooserRegion runs[kMaxChooserRegions];
  int count = 0;
  c.MakePixelChooserRegions(int(line), runs, count);
  const ChooserRegion& r = c.mRegion;
  int x = 0;
  for (int i = 0; i < count && x < width; ++i) {
    const int end = std::min(runs[i].end, width);
    switch (runs[i].kind) {
      case kRunChosen: std::fill(weights + x, weights + end, kMapCellFull); break;
      case kRunUnchosen: std::fill(weights + x, weights + end, MapCell(0)); break;
      case kRunAngleLaw:
        for (int p = x; p < end; ++p) weights[p] = LawAt(c, int(line), p);
        break;
      default:
        for (int p = x; p < end; ++p) {
          const int64_t a = ClockWipePixelAngle(c, int(line), p);
          const bool startRay = CircularDistance(a, r.a1) > CircularDistance(a, r.a0);
          const MapCell edge = c.AngleAntiAliasFactor(int(line), p, startRay) ? kMapCellFull : MapCell(0);
          weights[p] = std::min(edge, ClockWipeAngleLaw(r, a));
        }
        break;
    }
    x = end;
  }
}
