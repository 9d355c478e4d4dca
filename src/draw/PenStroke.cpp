/*
 * Turns a contour into the edges of its stroke, written into a path builder. The offset walk drops
 * segments without a usable direction, shifts the rest along their normals, fills outward corners
 * with a join and finishes with a closing join or an end cap. One call draws one edge and caps
 * just the end it reaches, so a full open stroke takes a forward call and a reverse one that
 * continues it and caps the path's start. The centre-line walk supplies the edge that lies on the
 * path itself.
 */
#include "draw/PenStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw/CurveMath.h"
#include "draw/DrawStop.h"
#include "draw/PenGeometry.h"

namespace PenStroke {

namespace {

constexpr Fract kShortLegRatio = 0x3000000;     // 3/64
constexpr Fract kDoublingBack = -0x3D000000;    // −0.953125
constexpr Fixed kStraightEnough = 0x140000;     // 1.25
constexpr int64_t kCloseEnough = 15;            // units between the ends of a contour treated as closed

void MoveTo(CFixedPathBuilder& b, FixedPoint p) { b.MoveTo(p.x, p.y); }
void LineTo(CFixedPathBuilder& b, FixedPoint p) { b.CurrentContour()->LineTo(p.x, p.y); }
void ArcTo(CFixedPathBuilder& b, FixedPoint end, FixedPoint centre) { b.CurrentContour()->ArcTo(end.x, end.y, centre, true); }

FixedPoint Half(FixedPoint v) { return {v.x >> 1, v.y >> 1}; }
FixedPoint Minus(FixedPoint v) { return {PinToInt32(-int64_t(v.x)), PinToInt32(-int64_t(v.y))}; }
// (o.y, −o.x): o turned to point forwards along the path.
FixedPoint Forwards(FixedPoint o) { return {o.y, PinToInt32(-int64_t(o.x))}; }

int64_t RoundedLength(FixedPoint a, FixedPoint b) {
  return static_cast<int64_t>(std::hypot(double(int64_t(b.x) - a.x), double(int64_t(b.y) - a.y)) + 0.5);
}

// One piece of a quadratic being offset.
struct OffsetPiece {
  FixedCurve curve;
  FractPoint startNormal, endNormal;
  FixedPoint start, end;  // the offset end points
  int splits;
};

// Offsets a quadratic by w with at most three pieces on the stack, each approximated by one
// quadratic whose middle stays within w / 8 of the true offset.
void OffsetQuadratic(CFixedPathBuilder& builder, const FixedCurve& curve, FractPoint startNormal, FractPoint endNormal,
                     Fixed w) {
  std::vector<OffsetPiece> stack;
  stack.push_back({curve, startNormal, endNormal, Plus(curve.p0, OffsetVector(startNormal, w)),
                   Plus(curve.p2, OffsetVector(endNormal, w)), 0});
  while (!stack.empty()) {
    // A copy, since the entry it comes from is overwritten and the push may move the stack's
    // storage while q is still in use.
    const OffsetPiece piece = stack.back();
    const FixedCurve& q = piece.curve;
    const int64_t l1 = RoundedLength(q.p0, q.p1), l2 = RoundedLength(q.p1, q.p2);
    // Splits in proportion to the legs: 30 and 10 give t = 0.75. A leg that rounds to 0 gives the
    // middle, 0.5.
    const Fract t = l1 < 1 || l2 < 1 ? 0x20000000 : FracDivWide(l1, l1 + l2);
    FixedCurve first, second;
    CurveMath::SplitCurve(&first, &second, q.p0, q.p1, q.p2, t);
    FractPoint middleNormal;
    CurveMath::GetCurveTangent(q, 1, &t, &middleNormal);
    const FixedPoint middle = Plus(first.p2, OffsetVector(middleNormal, w));

    const FractPoint ns = piece.startNormal, ne = piece.endNormal;
    const FractPoint bisector{Fract((int64_t(ns.x) + ne.x + 1) >> 1), Fract((int64_t(ns.y) + ne.y + 1) >> 1)};
    const int64_t dx = int64_t(bisector.x) - ns.x, dy = int64_t(bisector.y) - ns.y;
    // The tangent of half the turn between the normals: half their difference over half their sum.
    // Both magnitudes are halved so that an unsigned 32-bit value fits an int32. A right angle
    // gives 1; the limit of 1.25 is a turn of about 103 degrees.
    const Fixed k = FixDiv(int32_t(Magnitude(dx, dy) >> 1), int32_t(Magnitude(bisector.x, bisector.y) >> 1));
    FixedPoint control = middle;
    if (k < kStraightEnough) {
      const FixedPoint g = OffsetVector(ns == ne || !TurnsOutward(ns, ne) ? ne : ns, w);
      // The point where the two offset tangents meet. For a path going right then up, ns = (0, 1),
      // ne = (1, 0) and k = 1: g is (0, w), the step along the tangent is (w, 0), and the control
      // sits at p1 + (w, w).
      control = PinnedPoint(int64_t(q.p1.x) + g.x + FixMul(k, g.y), int64_t(q.p1.y) + g.y - FixMul(k, g.x));
    }
    FixedPoint atT;
    CurveMath::GetCurveAt({piece.start, control, piece.end}, t, &atT);
    const int64_t tolerance = w >> 3;
    const bool close = std::abs(int64_t(atT.x) - middle.x) <= tolerance && std::abs(int64_t(atT.y) - middle.y) <= tolerance;
    // A width under 8 units has tolerance 0, so the stack and split limits are what guarantee an
    // end.
    if (close || stack.size() >= 3 || piece.splits > 3) {
      builder.CurrentContour()->Curve2To(control.x, control.y);
      LineTo(builder, piece.end);
      stack.pop_back();
    } else {
      // The first half goes on top of the second, so pieces leave the stack in path order. Both
      // halves get the same normal and offset point at the split, so neighbours meet exactly.
      stack.back() = {second, middleNormal, ne, middle, piece.end, piece.splits + 1};
      stack.push_back({first, ns, middleNormal, piece.start, middle, piece.splits + 1});
    }
  }
}

}  // namespace

int32_t NextSegment(const UFixedContour& contour, FixedSegment* segment) {
  const int32_t kind = contour.GetNextSegment(segment);
  if (kind == kQuadraticSegment && (segment->p1 == segment->p0 || segment->p1 == segment->p2) &&
      !(segment->p0 == segment->p2)) {
    segment->p1 = segment->p2;
    return kLineSegment;
  }
  return kind;
}

bool IsMeaningful(int32_t kind, const FixedSegment& s) {
  if (kind == kLineSegment) return !(s.p0 == s.p1);
  if (kind != kQuadraticSegment) return false;
  if (s.p0 == s.p1 && s.p1 == s.p2) return false;
  const int64_t l1 = RoundedLength(s.p0, s.p1) >> 1, l2 = RoundedLength(s.p1, s.p2) >> 1;
  if (l1 == 0 || l2 == 0) return true;  // a leg under two units: the chord decides
  if (FracDivWide(std::min(l1, l2), std::max(l1, l2)) >= kShortLegRatio) return true;
  // A tiny leg that doubles back on the long one makes a spike: drop it.
  const Fract u1x = FracDivWide((int64_t(s.p0.x) - s.p1.x) >> 1, l1), u1y = FracDivWide((int64_t(s.p0.y) - s.p1.y) >> 1, l1);
  const Fract u2x = FracDivWide((int64_t(s.p1.x) - s.p2.x) >> 1, l2), u2y = FracDivWide((int64_t(s.p1.y) - s.p2.y) >> 1, l2);
  // Both vectors point backwards along the path, so this is the cosine of the turn; a turn beyond
  // about 162 degrees is the spike.
  return int64_t(FracMul(u1x, u2x)) + FracMul(u1y, u2y) >= kDoublingBack;
}

bool InsertMiterJoin(CFixedPathBuilder& builder, FractPoint a, FractPoint b, FixedPoint vertex, Fixed w, Fixed limit,
                     int32_t previousKind, int32_t nextKind) {
  const int64_t mx = (b.x >> 1) + (a.x >> 1), my = (b.y >> 1) + (a.y >> 1);
  const uint32_t m = Magnitude(mx, my), e = Magnitude(mx - b.x, my - b.y);
  const Fixed k = FixDiv(int32_t(e >> 1), int32_t(m >> 1));  // tan(θ / 2); a U-turn pins it high
  if (k >= limit) return false;
  const FixedPoint o = OffsetVector(b, w);
  // Steps back from the offset start of the next segment along its direction. Normals (0, 1) and
  // (1, 0) give k = 1, o = (w, 0) and a tip at vertex + (w, w).
  const FixedPoint tip = PinnedPoint(int64_t(vertex.x) + o.x - FixMul(k, o.y), int64_t(vertex.y) + o.y + FixMul(k, o.x));
  CFixedContourBuilder& contour = *builder.CurrentContour();
  // After a line the tip lies on its extension and takes the place of its end. A curve's end has
  // to stay, so the tip is added behind it.
  if (previousKind == kLineSegment) {
    contour.ReplaceLast(tip.x, tip.y);
  } else {
    contour.LineTo(tip.x, tip.y);
  }
  if (nextKind == kLineSegment) contour.SkipNextLine();
  return true;
}

bool OutsetStrokePath(CFixedPathBuilder& builder, const UFixedContour& contour, Fixed w, const UPenStyle::Type& pen,
                      bool reverse, bool closed, bool continuing) {
  const FixedPoint start = contour.BeginTraversal(nullptr, reverse);
  bool treatClosed = closed;
  if (!closed && contour.GetPointCount() > 0) {
    FixedPoint other;
    contour.GetPoints(reverse ? 1 : contour.GetPointCount(), 1, &other);
    // Ends up to 14 units apart on both axes count as meeting, so such a contour gets a join
    // instead of a cap.
    treatClosed = std::abs(int64_t(start.x) - other.x) < kCloseEnough && std::abs(int64_t(start.y) - other.y) < kCloseEnough;
  }
  bool drawn = false;
  FractPoint firstNormal{}, normal{};
  int32_t firstKind = kLineSegment, previousKind = kLineSegment;
  FixedPoint end{}, offset{};
  do {
    FixedSegment s;
    const int32_t kind = NextSegment(contour, &s);
    // The previous normal is kept over a skipped segment, so the next join spans the turn between
    // meaningful ones.
    if (!IsMeaningful(kind, s)) continue;
    FractPoint n = UnitNormal(s.p0, s.p1);
    offset = OffsetVector(n, w);
    if (!drawn) {
      if (!treatClosed && reverse && continuing) {
        LineTo(builder, Plus(s.p0, offset));
      } else {
        MoveTo(builder, Plus(s.p0, offset));
      }
      firstNormal = n;
      firstKind = kind;
      drawn = true;
    } else {
      // Offsets part at an outward turn and leave a wedge for the join; at an inward one they
      // overlap and the plain line below suffices. That line is also the bevel.
      if (!(normal == n) && TurnsOutward(normal, n)) {
        if (pen.join == UPenStyle::kMiterJoin) {
          InsertMiterJoin(builder, normal, n, s.p0, w, pen.limit, previousKind, kind);
        } else if (pen.join == UPenStyle::kRoundJoin) {
          ArcTo(builder, Plus(s.p0, offset), s.p0);
        }
      }
      LineTo(builder, Plus(s.p0, offset));
    }
    if (kind == kLineSegment) {
      LineTo(builder, Plus(s.p1, offset));
      end = s.p1;
    } else {
      FixedCurve curve{s.p0, s.p1, s.p2};
      if (!CurveMath::CheckCurve(&curve)) {
        LineTo(builder, Plus(s.p2, offset));
      } else {
        const FractPoint endNormal = UnitNormal(s.p1, s.p2);
        OffsetQuadratic(builder, {s.p0, s.p1, s.p2}, n, endNormal, w);
        n = endNormal;
        offset = OffsetVector(n, w);
      }
      end = s.p2;
    }
    normal = n;
    previousKind = kind;
  } while (!contour.DoneTraversingQ() && !drawstop::Step());
  if (!drawn) return false;

  if (treatClosed && pen.join != UPenStyle::kBevelJoin) {
    if (!(normal == firstNormal) && TurnsOutward(normal, firstNormal)) {
      if (pen.join == UPenStyle::kRoundJoin) {
        ArcTo(builder, Plus(start, OffsetVector(firstNormal, w)), start);
      } else if (InsertMiterJoin(builder, normal, firstNormal, start, w, pen.limit, previousKind, firstKind)) {
        CFixedContourBuilder& c = *builder.CurrentContour();
        FixedPoint p;
        // Between two lines the last point is already the tip, and the first moves there too, so
        // the ring closes in the corner. Otherwise the first point stays put.
        if (previousKind == kLineSegment && firstKind == kLineSegment) {
          c.GetPoints(-1, 1, &p);
          c.ReplaceFirst(p.x, p.y);
        } else {
          c.GetPoints(1, 1, &p);
          c.LineTo(p.x, p.y);
        }
      }
    }
  }
  if (!treatClosed && pen.cap != UPenStyle::kButtCap) {
    // A centre pen comes with half the width, and its cap spans from end + offset to end − offset.
    // The other kinds come with the full width, and their cap reaches back to the path's own end,
    // hence the halved steps: for a stroke 4 wide, a square cap goes 2 ahead either way.
    const bool centre = pen.kind == UPenStyle::kCenterPen;
    if (pen.cap == UPenStyle::kRoundCap) {
      if (centre) {
        ArcTo(builder, Plus(end, Minus(offset)), end);
      } else {
        ArcTo(builder, end, Plus(end, Half(offset)));
      }
    } else {
      const FixedPoint ahead = centre ? Forwards(offset) : Half(Forwards(offset));
      LineTo(builder, Plus(Plus(end, offset), ahead));
      LineTo(builder, centre ? Plus(Plus(end, Minus(offset)), ahead) : Plus(end, ahead));
    }
  }
  return true;
}

bool CenterStrokePath(CFixedPathBuilder& builder, const UFixedContour& contour, Fixed w, const UPenStyle::Type& pen,
                      bool reverse, bool closed, bool continuing) {
  const FixedPoint start = contour.BeginTraversal(nullptr, reverse);
  if (closed || !reverse || !continuing) {
    MoveTo(builder, start);
  } else {
    LineTo(builder, start);
  }
  FixedSegment s;
  int32_t kind;
  do {
    kind = NextSegment(contour, &s);
    if (kind == kLineSegment) {
      LineTo(builder, s.p1);
    } else if (kind == kQuadraticSegment) {
      builder.CurrentContour()->Curve2To(s.p1.x, s.p1.y, s.p2.x, s.p2.y);
    }
  } while (!contour.DoneTraversingQ() && !drawstop::Step());
  if (!closed && pen.cap != UPenStyle::kButtCap) {
    const FixedPoint end = kind == kLineSegment ? s.p1 : s.p2;
    const FixedPoint from = kind == kLineSegment ? s.p0 : s.p1;
    // The partner edge is walked in the opposite direction, so its normal is opposite too and it
    // lies at end − o; the cap has to finish there.
    const FixedPoint o = OffsetVector(UnitNormal(from, end), w);
    if (pen.cap == UPenStyle::kRoundCap) {
      ArcTo(builder, Plus(end, Minus(o)), Plus(end, {PinToInt32(-int64_t(o.x) / 2), PinToInt32(-int64_t(o.y) / 2)}));
    } else {
      const FixedPoint corner = Plus(end, Half(Forwards(o)));
      LineTo(builder, corner);
      LineTo(builder, Plus(corner, Minus(o)));
    }
  }
  return true;
}

}  // namespace PenStroke
