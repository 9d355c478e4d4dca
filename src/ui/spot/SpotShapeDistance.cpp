// The per-pixel queries of SpotShape: only products, sums, roots and comparisons on what
// InitSpotShape prepared.
#include <cmath>

#include "ui/spot/SpotShape.h"
#include "ui/spot/SpotShapeMath.h"

using namespace SpotShapeMath;

namespace {

// Membership here decides two things: PolygonDistance takes the cheaper ConvexDistance path, and
// GetSpotDistanceRounded tests rounded corners at all. Concave and crossed shapes must stay out,
// because there a point on the outer side of one edge's line can still be inside the shape.
bool IsConvexKind(int shape) {
  return shape == kSpotTriangle || shape == kSpotRectangle || shape == kSpotParallelogram ||
         shape == kSpotConvexQuad;
}

// The polygons measured edge by edge; an unclassified quadrilateral is not one of them.
bool IsPolygonKind(int shape) {
  return IsConvexKind(shape) || shape == kSpotConcaveQuad || shape == kSpotCrossedQuad;
}

}  // namespace

// Works by elimination and needs normals that point outward. A point in front of an edge and
// between its ends is outside and gets the normal distance; a point beyond a corner gets the
// distance to that corner; the rest is inside, where the largest (least negative) normal distance
// belongs to the nearest edge. In a square from (0,0) to (10,10), the point (3,5) has normal
// distances -5, -7, -5 and -3, so the result is -3.
int SpotShape::ConvexDistance(int count, float x, float y, float* out) const {
  float best = 0.0f;
  int bestEdge = 0;
  for (int k = 0; k < count; ++k) {
    const int next = k + 1 == count ? 0 : k + 1;
    const SpotXY fromStart{x - mCorner[k].x, y - mCorner[k].y};
    const SpotXY fromEnd{x - mCorner[next].x, y - mCorner[next].y};
    const float along = Dot(fromStart, mEdgeDir[k][next]);
    const float back = Dot(fromEnd, mEdgeDir[next][k]);
    const float normal = Dot(fromStart, mEdgeNormal[k][next]);
    if (along >= 0.0f && back >= 0.0f && normal >= 0.0f) {
      out[0] = normal;
      return k;
    }
    // The first edge must seed best: inside, the normal distances are negative and would never
    // beat the initial 0.
    if (k == 0 || normal > best) {
      best = normal;
      bestEdge = k;
    }
  }
  for (int k = 0; k < count; ++k) {
    const int next = k + 1 == count ? 0 : k + 1;
    const int previous = k == 0 ? count - 1 : k - 1;
    const SpotXY fromCorner{x - mCorner[k].x, y - mCorner[k].y};
    // Behind the corner along both of its edges, so the corner itself is the nearest point. No
    // interior point of a convex shape passes this test.
    if (Dot(fromCorner, mEdgeDir[k][next]) < 0.0f &&
        Dot(fromCorner, mEdgeDir[k][previous]) < 0.0f) {
      out[0] = Length(fromCorner.x, fromCorner.y);
      return k;  // the edge that starts at the corner
    }
  }
  out[0] = best;
  return bestEdge;
}

// Size and sign are found separately: first the smallest distance to the four edges taken as
// segments, then an inside test on the edge normals. The walk starts at the reflex or crossing
// corner, and on equal distances the edge met first is kept.
int SpotShape::NonConvexDistance(float x, float y, float* out) const {
  const int first = mShape == kSpotConcaveQuad ? mReflexCorner : mCrossCorner;
  float signedDistance[4];
  float best = 0.0f;
  int bestEdge = first;
  for (int t = 0; t < 4; ++t) {
    const int k = (first + t) & 3, next = (k + 1) & 3;
    const SpotXY fromStart{x - mCorner[k].x, y - mCorner[k].y};
    const SpotXY fromEnd{x - mCorner[next].x, y - mCorner[next].y};
    const float along = Dot(fromStart, mEdgeDir[k][next]);
    const float back = Dot(fromEnd, mEdgeDir[next][k]);
    signedDistance[k] = Dot(fromStart, mEdgeNormal[k][next]);
    float unsignedDistance;
    // along and back add up to the edge length, so at most one of them is negative and names the
    // end that is nearest.
    if (along >= 0.0f && back >= 0.0f) unsignedDistance = std::fabs(signedDistance[k]);
    else if (along < 0.0f) unsignedDistance = Length(fromStart.x, fromStart.y);
    else unsignedDistance = Length(fromEnd.x, fromEnd.y);
    if (t == 0 || unsignedDistance < best) {
      best = unsignedDistance;
      bestEdge = k;
    }
  }
  bool inside;
  const int r = first, n = (first + 1) & 3, o = (first + 2) & 3, p = (first + 3) & 3;
  // The two edges at the far corner o bound a wedge, and the shape is the part of it behind at
  // least one of the edges meeting at the reflex corner r. Requiring all four signs to be negative
  // would cut off the two arms beside the notch.
  if (mShape == kSpotConcaveQuad) {
    const float* s = signedDistance;
    inside = (s[r] < 0.0f && s[n] < 0.0f && s[o] < 0.0f) ||
             (s[p] < 0.0f && s[o] < 0.0f && s[n] < 0.0f);
  } else {
    // The crossed shape is two triangles that meet at mCrossPoint. Each is bounded by one
    // uncrossed edge, r or o, and by the two crossing lines, whose normals are turned so that a
    // negative side means within that triangle.
    auto side = [&](int m) {
      return Dot(SpotXY{x - mCrossPoint.x, y - mCrossPoint.y}, mCrossNormal[m]);
    };
    // r, n, o, p are the crossing's i, j, k, l here.
    inside = signedDistance[r] < 0.0f && signedDistance[o] < 0.0f &&
             ((side(r) < 0.0f && side(n) < 0.0f) || (side(o) < 0.0f && side(p) < 0.0f));
  }
  out[0] = inside ? -best : best;
  return bestEdge;
}

// Measures along the ray from the centre: rho is the point's distance in units of the outline's,
// so the outline lies at length / rho on that ray. With radii 10 and 5, a point 20 out on the
// major axis has rho = 2 and gives 10; one 2.5 out on the minor axis has rho = 0.5 and gives -2.5.
void SpotShape::EllipseDistance(float x, float y, float* out) const {
  const float dx = x - mCorner[0].x;
  const float dy = y - mCorner[0].y;
  const float u = dx * mMajorCos + dy * mMajorSin;
  const float v = -dx * mMajorSin + dy * mMajorCos;
  // A flat ellipse (b = 0): on its axis line v / b counts as 0, off it as infinite.
  const float ru = u / mMajorRadius;
  const float rv = v == 0.0f ? 0.0f : v / mMinorRadius;
  const float rho = std::sqrt(ru * ru + rv * rv);
  // The centre has no ray and would divide by zero below, so it reports the nearest outline depth
  // and a fixed direction.
  if (rho == 0.0f) {
    out[0] = -mMinorRadius;
    out[2] = 1.0f;
    out[3] = 0.0f;
    return;
  }
  const float length = Length(dx, dy);
  // For a flat ellipse rho is infinite off the axis line; 1 / rho is then 0 and d is the whole
  // distance to the centre.
  const float d = std::fabs(1.0f - 1.0f / rho) * length;
  out[2] = dx / length;
  out[3] = dy / length;
  out[0] = rho < 1.0f ? -d : d;
}

// A segment has no interior, so the result is never negative and the side its normal faces does
// not matter.
void SpotShape::SegmentDistance(float x, float y, float* out) const {
  const SpotXY fromStart{x - mCorner[0].x, y - mCorner[0].y};
  const SpotXY fromEnd{x - mCorner[1].x, y - mCorner[1].y};
  const float along = Dot(fromStart, mEdgeDir[0][1]);
  const float back = Dot(fromEnd, mEdgeDir[1][0]);
  if (along >= 0.0f && back >= 0.0f) out[0] = std::fabs(Dot(fromStart, mEdgeNormal[0][1]));
  else if (along < 0.0f) out[0] = Length(fromStart.x, fromStart.y);
  else out[0] = Length(fromEnd.x, fromEnd.y);
}

// Call it only for kinds IsPolygonKind accepts: any other kind would reach NonConvexDistance and
// be tested as a crossed quadrilateral.
int SpotShape::PolygonDistance(float x, float y, float* out) const {
  const int edge = mShape == kSpotTriangle  ? ConvexDistance(3, x, y, out)
                   : IsConvexKind(mShape)   ? ConvexDistance(4, x, y, out)
                                            : NonConvexDistance(x, y, out);
  out[1] = float(edge);
  return edge;
}

// Items that a kind does not set stay as the caller left them: point, circle and segment write
// out[0] alone, and the ellipse skips out[1].
void SpotShape::GetSpotDistance(float x, float y, float* out) const {
  switch (mShape) {
    case kSpotPoint:
      out[0] = Length(x - mCorner[0].x, y - mCorner[0].y);
      break;
    case kSpotCircle:
      out[0] = Length(x - mCorner[0].x, y - mCorner[0].y) - mRadius;
      break;
    case kSpotEllipse:
      EllipseDistance(x, y, out);
      break;
    case kSpotSegment:
      SegmentDistance(x, y, out);
      break;
    case kSpotTriangle:
    case kSpotRectangle:
    case kSpotParallelogram:
    case kSpotConvexQuad:
    case kSpotConcaveQuad:
    case kSpotCrossedQuad:
      PolygonDistance(x, y, out);
      break;
    default:  // none, an unclassified quadrilateral, unknown kinds: from the origin
      out[0] = Length(x, y);
      break;
  }
}

// Rounding affects the convex kinds only; the others get their plain distance. When a corner
// decides, out[1] is not written, and when an edge decides, out[4] and out[5] are not, so the
// callers here pass zeroed arrays.
void SpotShape::GetSpotDistanceRounded(float x, float y, float* out) const {
  if (!IsPolygonKind(mShape)) {
    float plain[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GetSpotDistance(x, y, plain);
    for (int i = 0; i < 4; ++i) out[i] = plain[i];
    return;
  }
  if (IsConvexKind(mShape)) {
    const int count = mShape == kSpotTriangle ? 3 : 4;
    for (int k = 0; k < count; ++k) {
      const int next = k + 1 == count ? 0 : k + 1;
      const int previous = k == 0 ? count - 1 : k - 1;
      const SpotXY fromCenter{x - mRoundCenter[k].x, y - mRoundCenter[k].y};
      // Beyond the arc's centre along both edges the arc replaces the corner. With a corner at
      // (0,0) of a square, rounding 2 and the centre at (2,2), the point (0,0) gives 2.83 - 2 =
      // 0.83, outside, where the plain distance is 0.
      if (Dot(fromCenter, mEdgeDir[k][next]) < 0.0f &&
          Dot(fromCenter, mEdgeDir[k][previous]) < 0.0f) {
        const float length = Length(fromCenter.x, fromCenter.y);
        out[0] = length - mRounding;
        out[5] = 1.0f;
        out[4] = float(k);
        // Almost on the arc's centre a direction means nothing, so it is reported as zero instead
        // of dividing by a tiny length.
        const bool directed = length > kEps;
        out[2] = directed ? fromCenter.x / length : 0.0f;
        out[3] = directed ? fromCenter.y / length : 0.0f;
        return;
      }
    }
  }
  // The edge comes back as an integer, so a corner case can never index the normals with
  // an unwritten item.
  float plain[2] = {0.0f, 0.0f};
  const int edge = PolygonDistance(x, y, plain);
  // A triangle's edge 2 runs back to corner 0, so the wrap must use 3; with 4 it would pick the
  // normal of a pair the triangle does not have.
  const int next = (edge + 1) % (mShape == kSpotTriangle ? 3 : 4);
  out[0] = plain[0];
  out[1] = plain[1];
  out[2] = mEdgeNormal[edge][next].x;
  out[3] = mEdgeNormal[edge][next].y;
}

// Writes at most out[0..3]. Point and segment set only the distance, and an unclassified
// quadrilateral gets zeros for edge and direction.
void SpotShape::GetSpotDistanceFrame(float x, float y, float* out) const {
  float rounded[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  GetSpotDistanceRounded(x, y, rounded);
  out[0] = rounded[0];
  if (IsPolygonKind(mShape) || mShape == kSpotQuadrilateral) {
    out[1] = rounded[1];
    out[2] = rounded[2];
    out[3] = rounded[3];
  } else if (mShape == kSpotEllipse) {
    out[2] = rounded[2];
    out[3] = rounded[3];
  } else if (mShape == kSpotCircle) {
    // The rounded query leaves a circle's direction at zero, so it is derived here from the
    // centre; at the centre itself it remains zero.
    const SpotDir d = Direction(x - mCorner[0].x, y - mCorner[0].y);
    out[2] = d.x;
    out[3] = d.y;
  }
}

float SpotShape::GetSpotDistanceRoundedSimple(float x, float y) const {
  // All six items are needed although one is returned, since a rounded corner writes items 4 and
  // 5.
  float out[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  GetSpotDistanceRounded(x, y, out);
  return out[0];
}
