// The line spans a polygon render touches: the visible side of the horizon, the scan
// conversion of the destination quadrilateral, and the corner spans of the distortion maps.
#include <algorithm>
#include <cmath>

#include "resample/polygon/LineSpans.h"
#include "resample/polygon/PolygonMatrix.h"
#include "resample/records/FixedDistortionMap.h"

namespace {

constexpr int kDroppedLeft = 999999;

// Clamping comes before the cast because converting a double outside the int range is undefined;
// infinities become ±2147483520.
int ClampToInt(double v) { return static_cast<int>(std::clamp(v, -2147483520.0, 2147483520.0)); }
// Ceiling of a positive value, truncation toward zero otherwise.
int CeilingIfPositive(double v) { return v > 0.0 ? ClampToInt(std::ceil(v)) : ClampToInt(v); }

// The right end stays as it was, so a dropped line must be recognised by its used flag or its
// large left.
void Drop(bool* used, int* left, int line, int value) {
  used[line] = false;
  left[line] = value;
}

}  // namespace

void PolygonMatrix::LimitBounds(bool* used, int* left, int* right, int lines, int width) const {
  if (mDegenerate || mOrientation == kNoneVisible) {
    for (int i = 0; i < lines; ++i) Drop(used, left, i, width);
    return;
  }
  if (mOrientation == kAllVisible) return;
  // With a corner behind the eye the incoming spans are discarded: each line restarts as used over
  // 0..width, and the horizon alone narrows it.
  if (mAnyBehind) {
    std::fill(used, used + lines, true);
    std::fill(left, left + lines, 0);
    std::fill(right, right + lines, width);
  }
  if ((mOrientation == kRightOfHorizon || mOrientation == kLeftOfHorizon) && mG != 0.0) {
    double upper = -mI / mG;
    for (int i = 0; i < lines; ++i) {
      const double lower = (-mI - double(i + 1) * mH) / mG;
      if (mOrientation == kRightOfHorizon) {
        left[i] = std::max({left[i], CeilingIfPositive(upper + 0.1), CeilingIfPositive(lower + 0.1)});
      } else {
        right[i] = std::min({right[i], ClampToInt(upper - 0.1), ClampToInt(lower - 0.1)});
      }
      if (left[i] >= right[i]) Drop(used, left, i, width);
      upper = lower;
    }
  } else if ((mOrientation == kBelowHorizon || mOrientation == kAboveHorizon) && mH != 0.0) {
    const double y = -mI / mH;
    if (mOrientation == kBelowHorizon) {
      // The row at the rounded-up horizon goes too: y = 4.3 drops rows 0 to 5 here, while the
      // branch for above drops from row 4 on.
      const int last = std::min(CeilingIfPositive(y), lines - 1);
      for (int i = 0; i <= last; ++i) Drop(used, left, i, width);
    } else {
      for (int i = std::max(ClampToInt(y), 0); i < lines; ++i) Drop(used, left, i, width);
    }
  }
}

void PolygonMatrix::LimitBoundsHard(bool* used, int* left, int* right, int lines) const {
  if (mAnyBehind) return;
  const Vector2* p = mDestCorners;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
  // These vectors hold the vertical in x and the horizontal in y, so the top and bottom come from
  // x.
  const double top = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
  const double bottom = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
  int t = p[1].x < p[0].x ? 1 : 0;
  if (p[2].x < p[t].x) t = 2;
  if (p[3].x < p[t].x) t = 3;

  const int bottomRow = ClampToInt(std::ceil(bottom));
  // The walk below never reaches this row: a bottom of 7.5 gives row 8, while the last slab, 7 to
  // 7.5, belongs to row 7.
  if (bottomRow >= 0 && bottomRow < lines) Drop(used, left, bottomRow, kDroppedLeft);
  if (top >= lines || bottomRow < 0) {
    for (int i = 0; i < lines; ++i) Drop(used, left, i, kDroppedLeft);
    return;
  }

  // Two chains of edges from the top corner: A backwards through the corners, B forwards.
  int aCur = t, aNext = (t + 3) % 4, bCur = t, bNext = (t + 1) % 4;
  // On a level top edge the chain starts from the edge's far end, so the first slab already spans
  // the edge's full width.
  if (p[aNext].x == p[t].x) aCur = aNext, aNext = (aCur + 3) % 4;
  if (p[bNext].x == p[t].x) bCur = bNext, bNext = (bCur + 1) % 4;
  // Column where an edge meets height y, held to the edge's ends. A level edge returns its far
  // end, which avoids dividing by zero.
  auto edgeH = [p](int from, int to, double y) {
    const double dv = double(p[to].x) - p[from].x;
    if (dv == 0.0) return double(p[to].y);
    const double s = std::clamp((y - p[from].x) / dv, 0.0, 1.0);
    return p[from].y + s * (double(p[to].y) - p[from].y);
  };
  // Steps each chain to the edge that reaches y, stopping where both chains would head for the
  // same corner.
  auto advance = [&](double y) {
    for (int guard = 0; guard < 4 && p[aNext].x < y && aNext != bNext; ++guard) aCur = aNext, aNext = (aCur + 3) % 4;
    for (int guard = 0; guard < 4 && p[bNext].x < y && bNext != aNext; ++guard) bCur = bNext, bNext = (bCur + 1) % 4;
  };

  double y0 = top;
  double a0 = p[aCur].y, b0 = p[bCur].y;
  // Rows above the image only move the chains: start the walk one row above it.
  if (y0 < -1.0) {
    y0 = -1.0;
    advance(y0);
    a0 = edgeH(aCur, aNext, y0);
    b0 = edgeH(bCur, bNext, y0);
  }
  // A fractional top gets a short first slab, so later slabs start on whole rows: a top of 2.3
  // gives 2.3 to 3, then 3 to 4.
  bool firstSlab = y0 == top;
  while (y0 < bottom && y0 < lines) {
    double y1 = firstSlab ? (std::ceil(y0) == y0 ? y0 + 1.0 : std::ceil(y0)) : y0 + 1.0;
    y1 = std::min(y1, bottom);
    firstSlab = false;
    advance(y1);
    const double a1 = edgeH(aCur, aNext, y1), b1 = edgeH(bCur, bNext, y1);
    // The slab from -1 to 0 writes nothing; it only supplies the crossings at height 0.
    if (y0 >= 0.0) {
      const int row = static_cast<int>(y0);
      if (row < lines && used[row]) {
        // The span is intersected with the incoming one, so it can only shrink. Crossings from 3.2
        // to 7.1 give 3..8.
        left[row] = std::max(left[row], ClampToInt(std::min({a0, b0, a1, b1})));
        right[row] = std::min(right[row], ClampToInt(std::ceil(std::max({a0, b0, a1, b1}))));
        if (left[row] >= right[row]) Drop(used, left, row, kDroppedLeft);
      }
    }
    y0 = y1;
    a0 = a1;
    b0 = b1;
  }
}

void PolygonMatrix::ComputeDistortionMapBounds(const LineSpans& lines, FixedDistortionMap& map,
                                               const LineSpans* lightUnion) const {
  const int rows = map.Height();
  for (int i = 0; i < rows; ++i) {
    const bool current = i < lines.count && lines.used[i];
    const bool previous = i > 0 && i - 1 < lines.count && lines.used[i - 1];
    if (current) map.SetLineBounds(i, lines.left[i], lines.right[i]);
    else map.SetLineUnused(i);
    FixedDistortionMap::Span span;
    if (current && previous) {
      span = {true, std::min(lines.left[i], lines.left[i - 1]), std::max(lines.right[i], lines.right[i - 1])};
    } else if (current) {
      span = {true, lines.left[i], lines.right[i]};
    } else if (previous) {
      span = {true, lines.left[i - 1], lines.right[i - 1]};
    }
    if (lightUnion != nullptr && i < lightUnion->count && i < rows - 1 && lightUnion->used[i]) {
      span = span.used ? FixedDistortionMap::Span{true, std::min(span.left, lightUnion->left[i]),
                                                  std::max(span.right, lightUnion->right[i])}
                       : FixedDistortionMap::Span{true, lightUnion->left[i], lightUnion->right[i]};
    }
    map.SecondSpan(i) = span;
  }
}
