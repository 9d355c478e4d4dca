// The orientation of a path, decided at its topmost point.
#include "draw/UFixedPath.h"

namespace {

struct ContourRing {
  const FixedPoint* points;
  int32_t count;
  int32_t Previous(int32_t i) const { return i == 0 ? count - 1 : i - 1; }
  int32_t Next(int32_t i) const { return i == count - 1 ? 0 : i + 1; }
};

// The sign of (P − A) × (B − P) with y down, exact: +1 for a clockwise turn on screen.
int32_t TurnSign(FixedPoint a, FixedPoint p, FixedPoint b) {
  const __int128 cross = static_cast<__int128>(int64_t(p.x) - a.x) * (int64_t(b.y) - p.y) -
                         static_cast<__int128>(int64_t(p.y) - a.y) * (int64_t(b.x) - p.x);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

}  // namespace

int32_t UFixedPath::GetWinding(const FixedPath* path) {
  int32_t result = 0;
  Fixed lowest = 0x7FFFFFFF;
  const FixedContour* contour = path->FirstContour();
  for (int32_t c = 0; c < path->contourCount; ++c, contour = contour->Next()) {
    const ContourRing ring{contour->Points(), contour->pointCount};
    if (ring.count <= 1) continue;
    for (int32_t i = 0; i < ring.count; ++i) {
      const FixedPoint p = ring.points[i];
      if (p.y >= lowest) continue;
      // The nearest distinct neighbours; a contour of one repeated point has none.
      int32_t ia = ring.Previous(i), ib = ring.Next(i);
      while (ia != i && ring.points[ia] == p) ia = ring.Previous(ia);
      while (ib != i && ring.points[ib] == p) ib = ring.Next(ib);
      if (ia == i || ib == i) break;
      lowest = p.y;
      FixedPoint a = ring.points[ia], b = ring.points[ib];
      if (p.y > a.y || p.y > b.y) continue;

      if (p.y < a.y || p.y < b.y) {
        if (const int32_t sign = TurnSign(a, p, b); sign != 0) {
          result = sign;
          continue;
        }
      }
      // Collinear or flat: decide by which side the neighbours leave on, looking further
      // along the contour while they line up vertically with P.
      bool exhausted = false;
      if (a.x == b.x) {
        while (a.x == p.x && b.x == p.x) {
          ia = ring.Previous(ia);
          ib = ring.Next(ib);
          if (ia == i || ib == i) {
            exhausted = true;
            break;
          }
          a = ring.points[ia];
          b = ring.points[ib];
        }
      }
      if (exhausted) break;
      result = a.x < b.x ? 1 : -1;
    }
  }
  return result;
}
