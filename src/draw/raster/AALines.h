// Lines of one colour drawn into an image: anti-aliased lines of two pixels per step clipped
// to a task's rectangle, guide lines of three pixels per step clipped to the image less its
// border, a fading unsmoothed line, and the motion-streak triangle.
#pragma once

#include <algorithm>
#include <cmath>

#include "draw/raster/PolygonFill.h"
#include "draw/raster/StepWalk.h"

namespace FXDraw {

// End points farther out than this are first clipped to the image grown by kLineMargin, so
// float distances stay precise and a line's walk stays bounded.
inline constexpr double kFarCoordinate = 65536.0;
inline constexpr double kLineMargin = 2.0;

// Clips the segment to [x0, x1] x [y0, y1] in place (parametric clipping); false when it
// misses the window. Works on half differences, so no finite end points overflow.
inline bool ClipSegment(FX_D_2DLine& l, double x0, double y0, double x1, double y1) {
  const double hx = l.x2 * 0.5 - l.x1 * 0.5, hy = l.y2 * 0.5 - l.y1 * 0.5;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-hx, hx, -hy, hy};
  const double q[4] = {l.x1 - x0, x1 - l.x1, l.y1 - y0, y1 - l.y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double r = q[k] / p[k] * 0.5;
    if (p[k] < 0.0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (!(t0 <= t1)) return false;
  }
  const FX_D_2DLine in = l;
  l.x1 = in.x1 + t0 * hx * 2.0;
  l.y1 = in.y1 + t0 * hy * 2.0;
  l.x2 = in.x1 + t1 * hx * 2.0;
  l.y2 = in.y1 + t1 * hy * 2.0;
  return true;
}

inline bool FiniteLine(const FX_D_2DLine& l) {
  return std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) && std::isfinite(l.y2);
}

// The rounded end points' walk of the anti-aliased lines, which never visits the start pixel
// unless both ends round to it; xMajor tells which axis it steps along.
inline StepWalk AALineWalk(const FX_D_2DLine& l, bool& xMajor) {
  return MakeStepWalk(TruncSat(l.x1 + 0.5), TruncSat(l.y1 + 0.5), TruncSat(l.x2 + 0.5), TruncSat(l.y2 + 0.5), true, 2,
                      xMajor);
}

// Composites gathered a few at a time: all are read, then composited, then written. A line's
// pixels are all different, so this is the order-by-order result; but in an image whose row
// stride is a multiple of 4 KiB the pixels of a steep line alias in the processor's check of
// reads against pending writes, and each read would wait for the write of the row before.
template <typename P>
class PixelBatch {
 public:
  explicit PixelBatch(bool over) : mOver(over) {}
  ~PixelBatch() { Flush(); }
  PixelBatch(const PixelBatch&) = delete;
  PixelBatch& operator=(const PixelBatch&) = delete;

  void Add(P& pixel, const P& colour) {
    mAt[mCount] = &pixel;
    mTop[mCount] = colour;
    if (++mCount == kSize) Flush();
  }
  void Flush() {
    P value[kSize];
    for (int i = 0; i < mCount; ++i) value[i] = *mAt[i];
    for (int i = 0; i < mCount; ++i) Put<Form::kPrecise>(value[i], mTop[i], mOver);
    for (int i = 0; i < mCount; ++i) *mAt[i] = value[i];
    mCount = 0;
  }

 private:
  static constexpr int kSize = 32;
  P* mAt[kSize];
  P mTop[kSize];
  int mCount = 0;
  bool mOver;
};

// Two pixels per step, clipped to the surface's rectangle; over or under. 1 when the line was
// walked or its single point was drawn. Each pixel gets the colour's channels at alpha × its
// weight, in the integer builds truncated after adding `half` (0 truncates, 0.5 rounds).
template <typename P>
int AALine(FX_D_2DLine line, const P& colour, float alpha, float half, const DrawSurface<P>& s, bool over) {
  if (!FiniteLine(line) || s.Empty()) return 0;
  float nx, ny, off;
  const bool far = std::max({std::fabs(line.x1), std::fabs(line.y1), std::fabs(line.x2), std::fabs(line.y2)}) > kFarCoordinate;
  if (far) {
    // The window is the image's, the same for every task, so the tiles walk one line.
    const double ux = line.x2 * 0.5 - line.x1 * 0.5, uy = line.y2 * 0.5 - line.y1 * 0.5, len = std::hypot(ux, uy);
    if (!ClipSegment(line, -kLineMargin, -kLineMargin, double(s.width) - 1.0 + kLineMargin,
                     double(s.height) - 1.0 + kLineMargin))
      return 0;
    nx = float(uy / len);
    ny = float(-ux / len);
    off = float(double(nx) * line.x1 + double(ny) * line.y1);
  } else {
    const float dx = float(line.x1 - line.x2), dy = float(line.y1 - line.y2);
    const float len = std::sqrt(dy * dy + dx * dx);
    if (double(len) <= 0.1) {
      // A point: one pixel weighted by its squared distance.
      if (line.x1 < 0.0 || line.y1 < 0.0) return 0;
      const int64_t px = TruncSat(line.x1 + 0.5), py = TruncSat(line.y1 + 0.5);
      if (!s.Contains(px, py)) return 0;
      const double ox = double(px) - line.x1, oy = double(py) - line.y1;
      Put<Form::kPrecise>(s.At(px, py), WithAlpha(colour, alpha * float(1.0 - (ox * ox + oy * oy)), half), over);
      return 1;
    }
    nx = -dy / len;
    ny = dx / len;
    off = float(double(nx) * line.x1 + double(ny) * line.y1);
  }
  auto distance = [&](int64_t c, int64_t r) { return nx * float(c) + ny * float(r) - off; };

  bool xMajor;
  const StepWalk walk = AALineWalk(line, xMajor);
  const int64_t lo = xMajor ? s.left : s.top, hi = xMajor ? s.right : s.bottom;
  // A step writes its pixel and one neighbour across the line: the steps whose minor
  // coordinate lies one past the surface on either side still count.
  const int64_t minorLo = (xMajor ? s.top : s.left) - 1, minorHi = (xMajor ? s.bottom : s.right) + 1;
  PixelBatch<P> batch(over);
  walk.RunWithin(lo, hi, minorLo, minorHi, [&](int64_t major, int64_t minor, int64_t, int64_t) {
    const int64_t c = xMajor ? major : minor, r = xMajor ? minor : major;
    const float t = distance(c, r);
    if (s.Contains(c, r)) {
      const float tc = std::clamp(t, -1.0f, 1.0f);
      batch.Add(s.At(c, r), WithAlpha(colour, alpha * (1.0f - std::fabs(tc)), half));
    }
    if (walk.onePixel) return;  // both ends on one pixel: no neighbour across the line
    int64_t nc = c, nr = r;
    if (xMajor) nr = t < 0.0f ? r - walk.majorStep : r + walk.majorStep;
    else nc = t > 0.0f ? c - walk.majorStep : c + walk.majorStep;
    if (!s.Contains(nc, nr)) return;
    const float w = 1.0f - std::fabs(distance(nc, nr));
    if (w > 0.0f) batch.Add(s.At(nc, nr), WithAlpha(colour, alpha * w, half));
  });
  return 1;
}

template <typename P>
int AALine(FX_D_2DLine line, const P& colour, const DrawSurface<P>& s, bool over) {
  return AALine(line, colour, float(colour.alpha), 0.0f, s, over);
}

// Moves one end point of a guide line into the window [1, right] x [1, bottom] along the
// direction (dx, dy); false when a step would divide by 0 or the point stays outside.
inline bool ClipGuideEnd(double& x, double& y, double dx, double dy, double right, double bottom) {
  if (x < 1.0) {
    if (dx == 0.0) return false;
    y = y - (x - 1.0) * dy / dx;
    x = 1.0;
  }
  if (y < 1.0) {
    if (dy == 0.0) return false;
    x = x - (y - 1.0) * dx / dy;
    y = 1.0;
  }
  if (x > right) {
    if (dx == 0.0) return false;
    y = y - (x - right) * dy / dx;
    x = right;
  }
  if (y > bottom) {
    if (dy == 0.0) return false;
    x = x - (y - bottom) * dx / dy;
    y = bottom;
  }
  return x >= 1.0 && x <= right && y >= 1.0 && y <= bottom;
}

// Three pixels per step, clipped to the image less a one-pixel border; over or under by the
// flag. The surface is the whole image. 1 when the walk reached the end.
template <typename P>
int FX_SLineDAAComp(FX_D_2DLine l, const P& colour, const DrawSurface<P>& s, bool over) {
  if (!FiniteLine(l) || !s.base) return 0;
  const double right = double(s.width) - 2.0, bottom = double(s.height) - 2.0;
  auto code = [&](double x, double y) { return x < 1.0 ? 1 : y < 1.0 ? 2 : x > right ? 3 : y > bottom ? 4 : 0; };
  const int c1 = code(l.x1, l.y1), c2 = code(l.x2, l.y2);
  if (c1 != 0) {
    if (c1 == c2) return 0;
    if (!ClipGuideEnd(l.x1, l.y1, l.x1 - l.x2, l.y1 - l.y2, right, bottom)) return 0;
  }
  if (c2 != 0 && !ClipGuideEnd(l.x2, l.y2, l.x2 - l.x1, l.y2 - l.y1, right, bottom)) return 0;

  const double len = std::sqrt((l.y2 - l.y1) * (l.y2 - l.y1) + (l.x1 - l.x2) * (l.x1 - l.x2));
  if (len == 0.0) return 0;
  const double nx = (l.y2 - l.y1) / len, ny = (l.x1 - l.x2) / len, off = nx * l.x1 + ny * l.y1;

  bool xMajor;
  const StepWalk walk = AALineWalk(l, xMajor);
  bool inside = true;
  auto put = [&](int64_t c, int64_t r, double w) {
    if (c < 0 || r < 0 || c >= s.width || r >= s.height) inside = false;
    else if (w > 0.0) Put<Form::kPrecise>(s.At(c, r), Weighted(colour, w), over);
  };
  walk.Run(INT64_MIN / 2, INT64_MAX / 2, [&](int64_t major, int64_t minor, int64_t, int64_t) {
    if (!inside) return;
    const int64_t c = xMajor ? major : minor, r = xMajor ? minor : major;
    const double t = nx * double(c) + ny * double(r) - off;
    put(c, r, 1.0 - std::fabs(t));
    if (xMajor) {
      put(c, r + 1, 1.0 - std::fabs(t + ny));
      put(c, r - 1, 1.0 - std::fabs(t - ny));
    } else {
      put(c + 1, r, 1.0 - std::fabs(t + nx));
      put(c - 1, r, 1.0 - std::fabs(t - nx));
    }
  });
  return inside ? 1 : 0;
}

// An unsmoothed line from pixel to pixel composited over or under, its alpha falling from
// `alpha` (the colour's channels keep theirs) at the start to 0 at the end with the number of
// unit steps left, in the integer builds truncated after adding `half`.
template <typename P>
int FX_SComp_Line_Fade(const FX_L_2DLine& l, const P& colour, float alpha, float half, const DrawSurface<P>& s,
                       bool over) {
  if (s.Empty()) return 0;
  const int64_t x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
  if (std::min(y1, y2) > s.bottom || std::max(y1, y2) < s.top || std::min(x1, x2) > s.right ||
      std::max(x1, x2) < s.left)
    return 0;
  const int64_t n = std::abs(x2 - x1) + std::abs(y2 - y1);
  if (n == 0) {
    if (!s.Contains(x1, y1)) return 0;
    Put<Form::kPrecise>(s.At(x1, y1), WithAlpha(colour, alpha, half), over);
    return 1;
  }
  const float perStep = 1.0f / float(n);
  bool xMajor;
  const StepWalk walk = MakeStepWalk(x1, y1, x2, y2, false, 1, xMajor);
  walk.RunWithin(xMajor ? s.left : s.top, xMajor ? s.right : s.bottom, xMajor ? s.top : s.left,
                 xMajor ? s.bottom : s.right, [&](int64_t major, int64_t minor, int64_t j, int64_t moves) {
    const int64_t c = xMajor ? major : minor, r = xMajor ? minor : major;
    if (!s.Contains(c, r)) return;
    const float left = float(n - j - moves);
    Put<Form::kPrecise>(s.At(c, r), WithAlpha(colour, alpha * (left * perStep), half), over);
  });
  return 1;
}

template <typename P>
int FX_SComp_Line_Fade(const FX_L_2DLine& l, const P& colour, const DrawSurface<P>& s, bool over) {
  return FX_SComp_Line_Fade(l, colour, float(colour.alpha), 0.0f, s, over);
}

template <typename P>
int FX_SComp_Line_FadeUnder(const FX_L_2DLine& l, const P& colour, const DrawSurface<P>& s) {
  return FX_SComp_Line_Fade(l, colour, s, false);
}

// The motion streak: a triangle with its apex at the line's start and its base through the
// end, perpendicular to the line, of half-width factor times the length; over the pixels.
template <typename P>
void FX_DrawMotionPoly(const FX_D_2DLine& l, float factor, const P& colour, const DrawSurface<P>& s) {
  const double e = (l.y2 - l.y1) * factor, g = (l.x1 - l.x2) * factor;
  FX_TriPoly(FX_D_2DPoint{l.x1, l.y1}, FX_D_2DPoint{l.x2 + e, l.y2 + g}, FX_D_2DPoint{l.x2 - e, l.y2 - g}, colour, s, true);
}

}  // namespace FXDraw
