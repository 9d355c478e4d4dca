// Stroke outlines, outsets and the slanted nib.
#include <cmath>
#include <utility>

#include "draw/CurveMath.h"
#include "draw/DrawStop.h"
#include "draw/PenGeometry.h"
#include "draw/PenStroke.h"
#include "draw/PolarPoints.h"
#include "draw/UFixedPath.h"
#include "draw/UPenStyle.h"

namespace {

using PenStroke::CenterStrokePath;
using PenStroke::OutsetStrokePath;

FixedPathPtr Packed(CFixedPathBuilder& builder, bool drawn) {
  if (!drawn) builder.Reset();
  return builder.NewFixedPath();
}

// The side a pen of this kind strokes, turned to the path's orientation.
int32_t Side(int32_t kind, const FixedPath* orientation) {
  // The strokes offset along (−dy, dx). On a path that runs clockwise on screen, GetWinding +1,
  // the top edge goes right and this normal points down, into the shape, so inside and outside
  // trade places. Winding 0 keeps the pen's kind.
  if (kind == UPenStyle::kCenterPen || UFixedPath::GetWinding(orientation) <= 0) return kind;
  return kind == UPenStyle::kInsidePen ? UPenStyle::kOutsidePen : UPenStyle::kInsidePen;
}

// A one-point contour: a dot of the pen's cap, w across.
void Dot(CFixedPathBuilder& builder, FixedPoint p, Fixed w, int32_t cap) {
  const Fixed h = w >> 1;
  auto at = [&](int64_t dx, int64_t dy) { return PinnedPoint(int64_t(p.x) + dx, int64_t(p.y) + dy); };
  const FixedPoint top = at(0, -h);
  builder.MoveTo(top.x, top.y);
  CFixedContourBuilder& c = *builder.CurrentContour();
  if (cap == UPenStyle::kRoundCap) {
    const FixedPoint bottom = at(0, h);
    c.ArcTo(bottom.x, bottom.y, p, true);
    c.ArcTo(top.x, top.y, p, true);
  } else if (cap == UPenStyle::kSquareCap) {
    // Starting from the top middle, w = 4 at (10, 10) gives (10, 8), (12, 8), (12, 12), (8, 12),
    // (8, 8).
    for (FixedPoint q : {at(h, -h), at(h, h), at(-h, h), at(-h, -h)}) c.LineTo(q.x, q.y);
  } else {
    const FixedPoint bottom = at(0, h);
    c.LineTo(bottom.x, bottom.y);
    c.LineTo(top.x, top.y);
  }
}

int Sign(__int128 v) { return v < 0 ? -1 : 1; }  // 0 counts as positive

// Differences of two Fixed values need 33 bits, so their products can pass 64.
__int128 Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
  return static_cast<__int128>(ax) * by - static_cast<__int128>(ay) * bx;
}

// The area swept by the vector v along every meaningful segment of the path.
FixedPathPtr BuildNibPath(const FixedPath* path, Fixed w, Fixed angle, bool closed) {
  FixedPoint v;
  FixedPolarToPoint({w, angle}, &v);
  const auto length = static_cast<int64_t>(std::hypot(double(v.x), double(v.y)) + 0.5);
  const FractPoint u{FracDivWide(v.x, length), FracDivWide(v.y, length)};
  auto across = [&](FixedPoint p) { return FracMulWide(p.x, u.x) - FracMulWide(p.y, u.y); };

  CFixedPathBuilder builder;
  auto quad = [&](FixedPoint p0, FixedPoint p1, FixedPoint p2) {
    int sign;
    // The sign picks which end the outline starts from. With the control no lower on screen than
    // both ends, the turn at the control decides, flipped when the nib vector points up, or left
    // when it is level; otherwise the chord crossed with v decides.
    if (p1.y <= p0.y && p1.y <= p2.y) {
      sign = Sign(Cross(int64_t(p1.x) - p0.x, int64_t(p1.y) - p0.y, int64_t(p2.x) - p1.x, int64_t(p2.y) - p1.y));
      if ((v.y != 0 ? v.y : v.x) <= 0) sign = -sign;
    } else {
      sign = Sign(Cross(int64_t(p2.x) - p0.x, int64_t(p2.y) - p0.y, v.x, v.y));
    }
    if (sign < 0) std::swap(p0, p2);
    // The outline goes from p2 across the nib, back along the shifted curve to p0, across again
    // and forward along the curve itself.
    builder.MoveTo(p2.x, p2.y);
    CFixedContourBuilder& c = *builder.CurrentContour();
    const FixedPoint p2v = Plus(p2, v), p1v = Plus(p1, v), p0v = Plus(p0, v);
    c.LineTo(p2v.x, p2v.y);
    c.Curve2To(p1v.x, p1v.y, p0v.x, p0v.y);
    c.LineTo(p0.x, p0.y);
    c.Curve2To(p1.x, p1.y, p2.x, p2.y);
  };

  const UFixedPath view(path, nullptr, closed);
  for (int32_t i = 1; i <= view.GetContourCount(); ++i) {
    const auto contour = view.GetContour(i);
    if (contour->GetPointCount() <= 1) continue;
    contour->BeginTraversal(nullptr, false);
    do {
      FixedSegment s;
      const int32_t kind = PenStroke::NextSegment(*contour, &s);
      if (!PenStroke::IsMeaningful(kind, s)) continue;
      if (kind == kLineSegment) {
        // Cross product of the segment with the nib direction. Its sign picks the start so that
        // the parallelograms run clockwise on screen and overlaps add up under the winding rule:
        // nib (0, 2) and a line from (0, 0) to (5, 0) give side 5, hence (5, 0), (5, 2), (0, 2),
        // (0, 0).
        const int64_t side = FracMulWide(int64_t(s.p1.x) - s.p0.x, u.y) - FracMulWide(int64_t(s.p1.y) - s.p0.y, u.x);
        if (side == 0) continue;  // along the nib
        const FixedPoint a = side < 0 ? s.p0 : s.p1, b = side < 0 ? s.p1 : s.p0;
        const FixedPoint av = Plus(a, v), bv = Plus(b, v);
        builder.MoveTo(a.x, a.y);
        builder.CurrentContour()->LineTo(av.x, av.y);
        builder.CurrentContour()->LineTo(bv.x, bv.y);
        builder.CurrentContour()->LineTo(b.x, b.y);
        continue;
      }
      // Split where the curve turns across the nib; values beyond 32 bits are halved together.
      int64_t x0 = across(s.p0), x1 = across(s.p1), x2 = across(s.p2);
      // Halving can make two close values equal, 5 and 4 both giving 2, so the order of the ends
      // is read from the unshifted ones.
      const int64_t x0Whole = x0, x2Whole = x2;
      while (x0 != int32_t(x0) || x1 != int32_t(x1) || x2 != int32_t(x2)) x0 >>= 1, x1 >>= 1, x2 >>= 1;
      Fract t;
      if (CurveMath::HasInflection(&t, Fixed(x0), Fixed(x1), Fixed(x2))) {
        FixedCurve first, second;
        CurveMath::SplitCurve(&first, &second, s.p0, s.p1, s.p2, t);
        quad(first.p0, first.p1, first.p2);
        quad(second.p0, second.p1, second.p2);
      } else if (x2Whole < x0Whole) {
        quad(s.p0, s.p1, s.p2);
      } else {
        quad(s.p2, s.p1, s.p0);
      }
    } while (!contour->DoneTraversingQ() && !drawstop::Step());
  }
  return builder.NewFixedPath();
}

}  // namespace

FixedPathPtr UPenStyle::OutsetPath(const FixedPath* path, Fixed w, const Type& pen) {
  const int32_t side = UFixedPath::GetWinding(path) > 0 ? (pen.kind == kInsidePen ? kOutsidePen : kInsidePen) : pen.kind;
  CFixedPathBuilder builder;
  bool drawn = false;
  if (side == kOutsidePen || side == kInsidePen) {
    const UFixedPath view(path, nullptr, true);
    for (int32_t i = 1; i <= view.GetContourCount(); ++i) {
      const auto contour = view.GetContour(i);
      if (contour->GetPointCount() <= 1) continue;
      // Reversing the walk turns the normals to the other side, so the same positive w serves both
      // directions.
      drawn |= OutsetStrokePath(builder, *contour, w, pen, side != kOutsidePen, true, false);
    }
  }
  return Packed(builder, drawn);
}

FixedPathPtr UPenStyle::BuildFillPath(const FixedPath* path, const FixedPath* reference, Fixed w, const Type& pen,
                                      bool closed) {
  // A nib pen carries its angle in pen.limit and does not depend on orientation, so it leaves
  // before Side is asked.
  if (pen.kind == kNibPen) return BuildNibPath(path, w, pen.limit, closed);
  const int32_t side = Side(pen.kind, reference != nullptr ? reference : path);
  CFixedPathBuilder builder;
  bool drawn = false;
  const UFixedPath view(path, nullptr, closed);
  for (int32_t i = 1; i <= view.GetContourCount(); ++i) {
    const auto contour = view.GetContour(i);
    const int32_t n = contour->GetPointCount();
    if (n == 1) {
      FixedPoint p;
      contour->GetPoints(1, 1, &p);
      Dot(builder, p, w, pen.cap);
      drawn = true;
    } else if (n > 1) {
      // The second call continues the first one's contour round an open end.
      if (side == kOutsidePen) {
        // An open contour becomes one outline: out along the offset, back along the path. The
        // result tells the second call whether there is a contour to extend. A closed contour gets
        // two rings running in opposite directions, and the band between them fills.
        const bool first = OutsetStrokePath(builder, *contour, w, pen, false, closed, false);
        // The call stands left of || so that it runs even when the first one drew something.
        drawn |= CenterStrokePath(builder, *contour, w, pen, true, closed, first) || first;
      } else if (side == kInsidePen) {
        CenterStrokePath(builder, *contour, w, pen, false, closed, false);
        OutsetStrokePath(builder, *contour, w, pen, true, closed, true);
        drawn = true;
      } else {
        // Each side takes half the width, so w = 4 puts 2 on either side of the path; the odd unit
        // of an odd w is lost.
        const bool first = OutsetStrokePath(builder, *contour, w / 2, pen, false, closed, false);
        drawn |= OutsetStrokePath(builder, *contour, w / 2, pen, true, closed, first) || first;
      }
    }
  }
  return Packed(builder, drawn);
}
