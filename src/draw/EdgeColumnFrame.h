// Where a line or curve edge meets one pixel column within a strip: the part shared by their
// exact-area computations.
#pragma once

#include <cstdint>

#include "draw/BaseEdge.h"

struct EdgeColumnFrame {
  Fixed g;  // the height the segment itself covers in the strip
  Fixed x0, x1;
  int32_t lo, hi;  // the columns touched
  bool right;      // moving right (x0 < x1)
  bool startsIn, endsIn;
  Fixed a, b;  // entry and exit x from the column's left side

  // The frame of column px for the strip of height h below the edge's current y.
  static EdgeColumnFrame Of(BaseEdge& edge, Fixed h, int32_t px) {
    EdgeColumnFrame f;
    f.g = int64_t(edge.CurrentY()) + h > edge.EndY() ? edge.EndY() - edge.CurrentY() : h;
    f.x0 = edge.CurrentX();
    f.x1 = edge.GetXAt(f.g);
    f.Place(px);
    return f;
  }

  // g and x1 need the edge; the rest follows from them and px.
  void Place(int32_t px) {
    right = x0 < x1;
    const bool x0Whole = FractionOf(x0) == 0, x1Whole = FractionOf(x1) == 0;
    if (x0 < x1) {
      lo = PixelOf(x0), hi = PixelOf(x1) - (x1Whole ? 1 : 0);
    } else if (x0 > x1) {
      lo = PixelOf(x1), hi = PixelOf(x0) - (x0Whole ? 1 : 0);
    } else {
      lo = hi = PixelOf(x0);
    }
    if (x0 == x1) {
      startsIn = endsIn = true;
      a = b = FractionOf(x0);
    } else if (right) {
      startsIn = px == PixelOf(x0);
      a = startsIn ? FractionOf(x0) : 0;
      endsIn = px == PixelOf(x1) || (x1Whole && px == PixelOf(x1) - 1);
      b = px == PixelOf(x1) ? FractionOf(x1) : 0x10000;
    } else {
      startsIn = px == PixelOf(x0) || (x0Whole && px == PixelOf(x0) - 1);
      a = px == PixelOf(x0) ? FractionOf(x0) : 0x10000;
      endsIn = px == PixelOf(x1);
      b = endsIn ? FractionOf(x1) : 0;
    }
  }

  // The part of the strip below a segment that ends inside it, left of its continuation.
  Fixed Tail(Fixed h, int32_t px, Fixed endX) const {
    if (g >= h) return 0;
    if (px < PixelOf(endX)) return h - g;
    if (px == PixelOf(endX)) return FixMul(h - g, FractionOf(endX));
    return 0;
  }
};
