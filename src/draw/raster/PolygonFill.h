// Solid anti-aliased triangles and convex quadrilaterals: every pixel of a box one pixel
// larger than the shape is tested against the shape's edge lines, giving a one-pixel fringe
// without a coverage buffer. Pixels are sampled at their integer positions.
#pragma once

#include <cfloat>
#include <cmath>
#include <utility>

#include "draw/raster/DrawSurface.h"
#include "draw/raster/DrawTypes.h"

namespace FXDraw {

// One edge line: d = nx px + ny py + c, negative inside, in pixels.
struct EdgeLine {
  float nx = 0.0f, ny = 0.0f, c = 0.0f;
};

inline EdgeLine EdgeFrom(const FX_D_2DPoint& a, const FX_D_2DPoint& b) {
  EdgeLine e;
  float nx = float(b.y - a.y), ny = float(a.x - b.x);
  float len = std::sqrt(nx * nx + ny * ny);
  if (len == 0.0f) len = 0.0001f;
  if (std::isfinite(len)) {
    e.nx = nx / len;
    e.ny = ny / len;
  } else {
    // An edge too long for float squares: its direction from double.
    const double dx = b.y * 0.5 - a.y * 0.5, dy = a.x * 0.5 - b.x * 0.5, dlen = std::hypot(dx, dy);
    e.nx = float(dx / dlen);
    e.ny = float(dy / dlen);
  }
  e.c = float(-(double(e.nx) * a.x + double(e.ny) * a.y));
  return e;
}

// The edge lines of an N-cornered outline (corners in order; the turn at the second corner
// decides the winding, so a quadrilateral must be convex) and the box of pixels to test: one
// pixel beyond the corners, intersected with the surface's rectangle, never clamped into it,
// so a shape outside draws nothing rather than its nearest edge.
template <int N>
struct ConvexOutline {
  static_assert(N == 3 || N == 4);
  EdgeLine e[N];
  int64_t c0 = 0, c1 = -1, r0 = 0, r1 = -1;

  // False when a corner is not finite or the box misses the rectangle.
  template <typename P>
  bool Prepare(FX_D_2DPoint pts[N], const DrawSurface<P>& s) {
    if (s.Empty()) return false;
    return PrepareUnclipped(pts) && Clip(s);
  }

  // The edge lines and the box without a rectangle: false when a corner is not finite. The
  // same outline may then be clipped to, and filled in, any number of rectangles.
  bool PrepareUnclipped(FX_D_2DPoint pts[N]) {
    for (int k = 0; k < N; ++k)
      if (!std::isfinite(pts[k].x) || !std::isfinite(pts[k].y)) return false;
    const FX_D_2DPoint &p1 = pts[0], &p2 = pts[1], &p3 = pts[2];
    const float cross = float((p1.x - p2.x) * (p2.y - p3.y) - (p1.y - p2.y) * (p2.x - p3.x));
    if (cross < 0.0f) std::swap(pts[1], pts[N - 1]);
    for (int k = 0; k < N; ++k) e[k] = EdgeFrom(pts[k], pts[(k + 1) % N]);
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int k = 1; k < N; ++k) {
      minX = std::min(minX, pts[k].x);
      maxX = std::max(maxX, pts[k].x);
      minY = std::min(minY, pts[k].y);
      maxY = std::max(maxY, pts[k].y);
    }
    c0 = TruncSat(minX) - 1, c1 = TruncSat(maxX) + 1, r0 = TruncSat(minY) - 1, r1 = TruncSat(maxY) + 1;
    return true;
  }

  // The box intersected with the surface's rectangle; false when that is empty.
  template <typename P>
  bool Clip(const DrawSurface<P>& s) {
    return IntersectSpan(c0, c1, s.left, s.right) && IntersectSpan(r0, r1, s.top, s.bottom);
  }
};

// The edge test of one pixel at (px, py): false when an edge distance exceeds 1 or the
// positive distances add up to 1 or more; otherwise `uncovered` is that sum (0 inside), the
// part of the pixel the outline leaves uncovered.
template <int N>
inline bool EdgeCoverage(const EdgeLine (&e)[N], float px, float py, float& uncovered) {
  float sum = 0.0f;
  for (int k = 0; k < N; ++k) {
    const float d = e[k].nx * px + e[k].ny * py + e[k].c;
    if (d > 1.0f) return false;
    if (d > 0.0f) sum += d;
  }
  uncovered = sum;
  return sum < 1.0f;
}

// The columns of one row an outline's fill visits, by the edge distances d = nx px + ny py + c
// (`rowTerm[k]` is edge k's ny × row; `inverse[k]` is 1 ÷ nx, or 0 where nx is 0), bounded
// past the float rounding of the distances: first..last (from the box's columns) keeps every
// column where no distance can exceed 1, so a column left out would fail the edge test
// anyway, and those kept are tested one by one; inFirst..inLast (empty when inFirst > inLast)
// keeps only columns where every distance is surely below 0, each of which would pass with
// nothing uncovered.
template <int N>
inline void SpansOfRow(const EdgeLine (&e)[N], const double (&inverse)[N], const float (&rowTerm)[N],
                       int64_t& first, int64_t& last, int64_t& inFirst, int64_t& inLast) {
  double lo = double(first), hi = double(last), inLo = lo, inHi = hi;
  const double reach = std::max(std::fabs(lo), std::fabs(hi)) + 1.0;
  for (int k = 0; k < N; ++k) {
    const double nx = e[k].nx, rest = double(rowTerm[k]) + double(e[k].c);
    const double slack = 8.0 * double(FLT_EPSILON) *
                         (std::fabs(nx) * reach + std::fabs(double(rowTerm[k])) + std::fabs(double(e[k].c)) + 2.0);
    if (nx == 0.0) {
      if (!(rest <= 1.0 + slack)) hi = lo - 1.0;
      if (!(rest <= -slack)) inHi = inLo - 1.0;
      continue;
    }
    // Where the distance reaches 1 + slack, one column further out, and where it reaches
    // -slack, one column further in (the product with the inverse is off by far less than
    // a column wherever the bound lies inside the box).
    const double outer = (1.0 + slack - rest) * inverse[k], inner = (-slack - rest) * inverse[k];
    if (std::isfinite(outer)) {
      if (nx > 0.0) hi = std::min(hi, std::floor(outer) + 1.0);
      else lo = std::max(lo, std::ceil(outer) - 1.0);
    }
    if (!std::isfinite(inner)) inHi = inLo - 1.0;
    else if (nx > 0.0) inHi = std::min(inHi, std::floor(inner) - 1.0);
    else inLo = std::max(inLo, std::ceil(inner) + 1.0);
  }
  if (!(lo <= hi)) {
    last = first - 1;
    inFirst = first, inLast = first - 1;
    return;
  }
  inLo = std::max(inLo, lo);
  inHi = std::min(inHi, hi);
  first = int64_t(lo);
  last = int64_t(hi);
  if (inLo <= inHi) inFirst = int64_t(inLo), inLast = int64_t(inHi);
  else inFirst = last + 1, inLast = last;
}

// Fills a prepared outline with a one-pixel fringe inside the surface's rectangle: a pixel is
// left alone as soon as the first or second edge distance exceeds 1 or a later one reaches 1;
// otherwise the sum of its positive distances is the part left uncovered. A pixel's value
// does not depend on the rectangle, so an outline filled tile by tile gives the whole fill.
template <typename P, int N>
void FillOutline(ConvexOutline<N> outline, const P& colour, const DrawSurface<P>& s, bool over) {
  if (s.Empty() || !outline.Clip(s)) return;
  using B = typename PixelTraits<P>::Base;
  const EdgeLine* e = outline.e;
  const int64_t c0 = outline.c0, c1 = outline.c1, r0 = outline.r0, r1 = outline.r1;
  const bool replaces = over && ReplacesBottom(static_cast<const B&>(colour));
  double inverse[N];
  for (int k = 0; k < N; ++k) inverse[k] = e[k].nx != 0.0f ? 1.0 / double(e[k].nx) : 0.0;

  for (int64_t i = r0; i <= r1; ++i) {
    const float py = float(i);
    float rowTerm[N];
    for (int k = 0; k < N; ++k) rowTerm[k] = e[k].ny * py;
    int64_t first = c0, last = c1, inFirst = 0, inLast = -1;
    SpansOfRow<N>(outline.e, inverse, rowTerm, first, last, inFirst, inLast);
    if (first > last) continue;
    P* row = &s.At(0, i);
    // The fringe: each pixel tested.
    auto edge = [&](int64_t from, int64_t to) {
      for (int64_t j = from; j <= to; ++j) {
        const float px = float(j);
        const float d0 = e[0].nx * px + rowTerm[0] + e[0].c;
        if (d0 > 1.0f) continue;
        const float d1 = e[1].nx * px + rowTerm[1] + e[1].c;
        if (d1 > 1.0f) continue;
        const float d2 = e[2].nx * px + rowTerm[2] + e[2].c;
        if (d2 >= 1.0f) continue;
        float sum = (d0 > 0.0f ? d0 : 0.0f) + (d1 > 0.0f ? d1 : 0.0f) + (d2 > 0.0f ? d2 : 0.0f);
        if constexpr (N == 4) {
          const float d3 = e[3].nx * px + rowTerm[3] + e[3].c;
          if (d3 >= 1.0f) continue;
          sum += d3 > 0.0f ? d3 : 0.0f;
        }
        if (!(sum < 1.0f)) continue;
        const P c = sum > 0.0f ? Weighted(colour, 1.0f - sum, PixelTraits<P>::kIsInteger ? 0.5f : 0.0f) : colour;
        Put<Form::kPlain>(row[j], c, over);
      }
    };
    edge(first, inFirst - 1);
    // The inside: wholly covered.
    if (replaces) {
      for (int64_t j = inFirst; j <= inLast; ++j) static_cast<B&>(row[j]) = colour;
    } else {
      for (int64_t j = inFirst; j <= inLast; ++j) Put<Form::kPlain>(row[j], colour, over);
    }
    edge(inLast + 1, last);
  }
}

// Fills the polygon of N = 3 or 4 corners (see FillOutline).
template <typename P, int N>
void FillConvexPolygon(FX_D_2DPoint pts[N], const P& colour, const DrawSurface<P>& s, bool over) {
  ConvexOutline<N> outline;
  if (!outline.Prepare(pts, s)) return;
  FillOutline<P, N>(outline, colour, s, over);
}

template <typename P>
void FX_TriPoly(FX_D_2DPoint p1, FX_D_2DPoint p2, FX_D_2DPoint p3, const P& colour, const DrawSurface<P>& s, bool over) {
  FX_D_2DPoint pts[3] = {p1, p2, p3};
  FillConvexPolygon<P, 3>(pts, colour, s, over);
}

template <typename P>
void FX_FrPoly(FX_D_2DPoint p1, FX_D_2DPoint p2, FX_D_2DPoint p3, FX_D_2DPoint p4, const P& colour,
               const DrawSurface<P>& s, bool over) {
  FX_D_2DPoint pts[4] = {p1, p2, p3, p4};
  FillConvexPolygon<P, 4>(pts, colour, s, over);
}

}  // namespace FXDraw
