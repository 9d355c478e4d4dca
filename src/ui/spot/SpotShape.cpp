/*
 * Turns spot parameters into the geometry of a shape: corners, radii, edge directions, normals and
 * rounding centres. The constructors only store values; InitSpotShape then merges coinciding
 * points, picks the rotation centre, rotates the corners and derives the rest for the kind that
 * remains. That order matters, since each step reads mShape and mCorner as the previous one left
 * them. The mPoint members hold the vertical component first, SpotXY the horizontal one.
 */
#include "ui/spot/SpotShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "image/PixWorld.h"
#include "image/render/BaseGenericXYParams.h"
#include "params/BaseKeyFrame.h"
#include "platform/math/MathConstants.h"
#include "ui/spot/SpotShapeMath.h"

using namespace SpotShapeMath;

namespace {

// Reads a point parameter (X at id, Y at id + 1) as (vertical, horizontal) spot-space pixels.
Vector2 ReadPosition(BaseKeyFrame& keyFrame, uint32_t id, float width, float height,
                     float offsetX, float offsetY) {
  const float x = keyFrame.GetParamValue(id).Float();
  const float y = keyFrame.GetParamValue(id + 1).Float();
  return Vector2{y * height + offsetY, x * width + offsetX};
}

// Points closer than kEps count as one. This is not transitive: two points may each coincide with
// a third and still be distinct from one another.
bool Coincide(const SpotXY& a, const SpotXY& b) { return Length(b.x - a.x, b.y - a.y) < kEps; }

SpotXY Horizontal(const Vector2& p) { return SpotXY{p.y, p.x}; }

}  // namespace

SpotShape::SpotShape(BaseKeyFrame& keyFrame, const PixWorld& image,
                     BaseGenericXYParams& xyParams) {
  using namespace SpotShapeParams;
  // Width and height already include the pass's inverse scales: spot space is full resolution.
  const float width = float(image.GetWidth()) * xyParams.mInverseScaleX;
  const float height = float(image.Height()) * xyParams.mInverseScaleY;
  // An offset of 0.5 shifts nothing; 0.75 on a width of 1000 moves all four positions 250 to the
  // right.
  const float offsetX = width * (keyFrame.GetParamValue(kOffset).Float() - 0.5f);
  const float offsetY = height * (keyFrame.GetParamValue(kOffset + 1).Float() - 0.5f);
  // The points are stored first because the temporary built below takes them as arguments;
  // assigning it then replaces the whole object, so both constructors share one set of clamps and
  // conversions.
  mPoint1 = ReadPosition(keyFrame, kPosition1, width, height, offsetX, offsetY);
  mPoint2 = ReadPosition(keyFrame, kPosition2, width, height, offsetX, offsetY);
  mPoint3 = ReadPosition(keyFrame, kPosition3, width, height, offsetX, offsetY);
  mPoint4 = ReadPosition(keyFrame, kPosition4, width, height, offsetX, offsetY);
  *this = SpotShape(keyFrame.GetParamValue(kShape).Int(), mPoint1, mPoint2, mPoint3, mPoint4,
                    keyFrame.GetParamValue(kBorderWidth).Float(),
                    keyFrame.GetParamValue(kBorderPosition).Int(),
                    keyFrame.GetParamValue(kAngle).Float(),
                    keyFrame.GetParamValue(kRotateAbout).Int(),
                    keyFrame.GetParamValue(kCornerRounding).Float());
}

SpotShape::SpotShape(int32_t shape, Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4,
                     float borderWidth, int32_t borderPosition, float angleDegrees,
                     int32_t rotateAbout, float cornerRounding)
    : mShape(KRVSpotShape(shape)),
      mPoint1(p1),
      mPoint2(p2),
      mPoint3(p3),
      mPoint4(p4),
      // Thin borders alias; a NaN passes the comparison and stays.
      mBorderWidth(borderWidth < 2.0f ? 2.0f : borderWidth),
      mBorderPosition(borderPosition),
      mAngle(angleDegrees * kPi180),
      mRotateAbout(KRVSpotRotationAnchor(rotateAbout)),
      mCornerRounding(cornerRounding) {}

SpotShape::~SpotShape() = default;

// Reduces the chosen shape to the simplest kind its distinct points still span, setting mShape and
// the corners and, for round shapes, a radius. Later steps can then rely on the point pairs tested
// here being apart.
void SpotShape::RemoveDegeneracy(int shape, float x1, float y1, float x2, float y2, float x3,
                                 float y3, float x4, float y4, float /*angle*/,
                                 int /*rotateAbout*/) {
  // Slot 0 is a filler so that indices match the position numbers.
  const SpotXY p[5] = {{}, {x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
  // Writes only as many corners as are listed; the rest keep their earlier content, so readers
  // must go by mShape.
  auto setCorners = [this, &p](KRVSpotShape kind, std::initializer_list<int> which) {
    mShape = kind;
    int c = 0;
    for (int index : which) mCorner[c++] = p[index];
  };
  auto same = [&p](int a, int b) { return Coincide(p[a], p[b]); };

  switch (shape) {
    case kSpotTriangle:
      // One coinciding pair leaves a segment, and three coinciding points leave a point. The last
      // branch catches points 2 and 3 lying on opposite sides of 1, each within kEps of it but not
      // of one another.
      if (!same(1, 2) && !same(1, 3) && !same(2, 3)) setCorners(kSpotTriangle, {1, 2, 3});
      else if (!same(1, 2)) setCorners(kSpotSegment, {1, 2});
      else if (!same(1, 3)) setCorners(kSpotSegment, {1, 3});
      else if (same(2, 3)) setCorners(kSpotPoint, {1});
      else setCorners(kSpotSegment, {2, 3});
      break;
    case kSpotQuadrilateral: {
      static constexpr int kPairs[6][2] = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
      bool anySame = false;
      for (const auto& pair : kPairs) anySame = anySame || same(pair[0], pair[1]);
      if (!anySame) {
        setCorners(kSpotQuadrilateral, {1, 2, 3, 4});
      } else if (!same(1, 2) && !same(1, 3) && !same(2, 3)) {
        setCorners(kSpotTriangle, {1, 2, 3});
      } else if (!same(1, 4) && !same(1, 2) && !same(2, 4)) {
        setCorners(kSpotTriangle, {1, 2, 4});
      } else if (!same(2, 4) && !same(2, 3) && !same(3, 4)) {
        setCorners(kSpotTriangle, {2, 3, 4});
      } else {
        // Starts from a point and upgrades to a segment at the first distinct pair, so four
        // coinciding positions stay a point.
        setCorners(kSpotPoint, {1});
        for (const auto& pair : kPairs) {
          if (!same(pair[0], pair[1])) {
            setCorners(kSpotSegment, {pair[0], pair[1]});
            break;
          }
        }
      }
      break;
    }
    case kSpotEllipse:
      // Corner 0 is the centre, 2 the end of the major axis and 3 the other point on the outline;
      // InitEllipse reads these slots. Slot 1 merely repeats the centre.
      if (!same(1, 2) && !same(1, 3) && !same(2, 3)) {
        const float d2 = Length(x2 - x1, y2 - y1);
        const float d3 = Length(x3 - x1, y3 - y1);
        // Equal distances take Position 3 as the major end.
        if (d2 > d3) setCorners(kSpotEllipse, {1, 1, 2, 3});
        else setCorners(kSpotEllipse, {1, 1, 3, 2});
        mMajorRadius = std::max(d2, d3);
      } else if (!same(1, 2)) {
        // Only one usable distance is left, as Position 3 lies on the centre or on Position 2, so
        // the ellipse becomes a circle through Position 2.
        setCorners(kSpotCircle, {1});
        mRadius = Length(x2 - x1, y2 - y1);
      } else if (!same(1, 3)) {
        setCorners(kSpotCircle, {1});
        mRadius = Length(x3 - x1, y3 - y1);
      } else {
        setCorners(kSpotPoint, {1});
      }
      break;
    case kSpotCircle: {
      const float d = Length(x2 - x1, y2 - y1);
      // A NaN distance fails this test as well and ends as a point.
      if (d > kEps) {
        setCorners(kSpotCircle, {1});
        mRadius = d;
      } else {
        setCorners(kSpotPoint, {1});
      }
      break;
    }
    case kSpotRectangle:
      if (Length(x2 - x1, y2 - y1) < kEps) {
        setCorners(kSpotPoint, {1});
      } else if (std::fabs(x2 - x1) < kEps || std::fabs(y2 - y1) < kEps) {
        setCorners(kSpotSegment, {1, 2});
      } else {
        mShape = kSpotRectangle;
        // Corners run around the outline: (10, 20) and (50, 40) give (10, 20), (50, 20), (50, 40),
        // (10, 40).
        mCorner[0] = {x1, y1};
        mCorner[1] = {x2, y1};
        mCorner[2] = {x2, y2};
        mCorner[3] = {x1, y2};
      }
      break;
    case kSpotParallelogram:
      if (!same(1, 2) && !same(2, 3) && !same(3, 1)) {
        setCorners(kSpotParallelogram, {1, 2, 3});
        // Completes the figure opposite Position 2, so that both pairs of sides are parallel.
        mCorner[3] = {x3 + x1 - x2, y3 + y1 - y2};
      } else if (!same(1, 2)) setCorners(kSpotSegment, {1, 2});
      else if (!same(2, 3)) setCorners(kSpotSegment, {2, 3});
      else if (same(3, 1)) setCorners(kSpotPoint, {1});
      else setCorners(kSpotSegment, {3, 1});
      break;
    default:
      break;
  }
}

// Must run after RemoveDegeneracy and before Rotate, because it goes by the reduced kind and needs
// unrotated corners. An explicit anchor wins over the shape's own centre.
void SpotShape::ChooseRotationCenter(float& cx, float& cy) const {
  const Vector2* anchors[4] = {&mPoint1, &mPoint2, &mPoint3, &mPoint4};
  if (mRotateAbout >= kRotateAboutPoint1 && mRotateAbout <= kRotateAboutPoint4) {
    // The anchor is the position as given, even one the shape does not use, such as Position 4
    // with a circle. Anchor values start at 1, hence the subtraction.
    const SpotXY p = Horizontal(*anchors[mRotateAbout - 1]);
    cx = p.x;
    cy = p.y;
    return;
  }
  cx = cy = 0.0f;
  switch (mShape) {
    case kSpotTriangle:
      // The positions as given, also when the triangle is what is left of a quadrilateral.
      cx = (mPoint1.y + mPoint2.y + mPoint3.y) / 3.0f;
      cy = (mPoint1.x + mPoint2.x + mPoint3.x) / 3.0f;
      break;
    case kSpotQuadrilateral:
    case kSpotRectangle:
    case kSpotParallelogram:
      // For a rectangle or parallelogram this mean is also where the diagonals cross.
      cx = (mCorner[0].x + mCorner[1].x + mCorner[2].x + mCorner[3].x) * 0.25f;
      cy = (mCorner[0].y + mCorner[1].y + mCorner[2].y + mCorner[3].y) * 0.25f;
      break;
    case kSpotSegment:
      cx = (mCorner[0].x + mCorner[1].x) * 0.5f;
      cy = (mCorner[0].y + mCorner[1].y) * 0.5f;
      break;
    case kSpotEllipse:
    case kSpotCircle:
    case kSpotPoint:
      cx = mCorner[0].x;
      cy = mCorner[0].y;
      break;
    default:
      break;
  }
}

// Turns the corners by mAngle radians about (cx, cy): at 90 degrees about the origin, (10, 0)
// becomes (0, 10). Distances do not change, so the radii found earlier stay valid. The mPoint
// members remain unrotated.
void SpotShape::Rotate(float cx, float cy) {
  const float c = std::cos(mAngle);
  const float s = std::sin(mAngle);
  // Unused corners are rotated too; nothing reads them.
  for (SpotXY& p : mCorner) {
    const float dx = p.x - cx;
    const float dy = p.y - cy;
    p = SpotXY{cx + c * dx - s * dy, cy + s * dx + c * dy};
  }
}

// Meant to run once per object: RemoveDegeneracy replaces mShape with the reduced kind, so a
// second run would no longer start from the shape that was chosen.
void SpotShape::InitSpotShape() {
  mInitialized = true;
  const SpotXY p1 = Horizontal(mPoint1), p2 = Horizontal(mPoint2);
  const SpotXY p3 = Horizontal(mPoint3), p4 = Horizontal(mPoint4);
  RemoveDegeneracy(mShape, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, mAngle, mRotateAbout);
  float cx = 0.0f, cy = 0.0f;
  ChooseRotationCenter(cx, cy);
  Rotate(cx, cy);
  // Circles and points have no case because corner 0, plus mRadius for the circle, already
  // describes them.
  switch (mShape) {
    case kSpotSegment:
      InitSegment();
      break;
    case kSpotEllipse:
      InitEllipse();
      break;
    case kSpotTriangle:
      InitTriangle();
      break;
    case kSpotQuadrilateral:
    case kSpotRectangle:
    case kSpotParallelogram:
      InitQuadrilateral();
      break;
    default:
      break;
  }
}

// Stores the direction from corner i towards corner j; the opposite direction is a separate entry.
// Corners must already be rotated and distinct.
void SpotShape::SetEdgeDir(int i, int j) {
  mEdgeDir[i][j] = Direction(mCorner[j].x - mCorner[i].x, mCorner[j].y - mCorner[i].y);
}

void SpotShape::InitSegment() {
  SetEdgeDir(0, 1);
  SetEdgeDir(1, 0);
  // A quarter turn of the direction: (1, 0) gives (0, 1). Only the entry from 0 to 1 is filled for
  // a segment.
  mEdgeNormal[0][1] = SpotXY{-mEdgeDir[0][1].y, mEdgeDir[0][1].x};
}

void SpotShape::InitEllipse() {
  const SpotDir u = Direction(mCorner[2].x - mCorner[0].x, mCorner[2].y - mCorner[0].y);
  // Measured on the rotated corners, so this angle already includes mAngle.
  mMajorAngle = std::atan2(u.y, u.x);
  mMajorSin = std::sin(mMajorAngle);
  mMajorCos = std::cos(mMajorAngle);
  const float a = mMajorRadius;
  const float vx = mCorner[3].x - mCorner[0].x;
  const float vy = mCorner[3].y - mCorner[0].y;
  // p and q are the second point's offset along and across the major axis.
  const float p = mMajorCos * vx + mMajorSin * vy;
  const float q = -mMajorSin * vx + mMajorCos * vy;
  // When both points are equally far, rounding can make |p| exceed a by an ulp; the root of
  // that negative would turn the whole ellipse into NaN.
  mMinorRadius = std::fabs(q) * a / (std::sqrt(std::max(0.0f, a * a - p * p)) + kEps);
}

// Needs mEdgeDir from each corner to both neighbours, with count as the number of corners in the
// ring. Adding the two directions gives the bisector: (1, 0) and (0, 1) point it along the
// diagonal, with a half angle of 45 degrees.
void SpotShape::InitBisectors(int count) {
  for (int k = 0; k < count; ++k) {
    const SpotDir& d1 = mEdgeDir[k][(k + count - 1) % count];
    const SpotDir& d2 = mEdgeDir[k][(k + 1) % count];
    mBisector[k] = Direction(d1.x + d2.x, d1.y + d2.y);
    const float cosine = (d1.x * d2.x + d1.y * d2.y) / (Length(d1.x, d1.y) * Length(d2.x, d2.y));
    // Clamped: a product of unit vectors may exceed 1 by an ulp, where acos gives NaN.
    mHalfAngle[k] = 0.5f * std::acos(std::clamp(cosine, -1.0f, 1.0f));
  }
}

void SpotShape::InitTriangle() {
  for (int i = 0; i < 3; ++i) {
    SetEdgeDir(i, (i + 1) % 3);
    SetEdgeDir(i, (i + 2) % 3);
  }
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    SpotXY n = Perpendicular(mEdgeDir[i][j]);
    // A positive product means the normal points towards the third corner, so it is flipped to
    // face out of the triangle. Both directions of the edge share the result.
    if (Dot(n, mEdgeDir[i][k]) > 0.0f) n = Negated(n);
    mEdgeNormal[i][j] = mEdgeNormal[j][i] = n;
  }
  InitBisectors(3);
  // One edge is enough for a triangle: the limit is the radius of its inscribed circle, which
  // comes out the same from each side. The infinity means that no earlier limit applies.
  mMaxRounding = EdgeRoundingLimit(0, 1, std::numeric_limits<float>::infinity());
  mRounding = mCornerRounding > mMaxRounding ? mMaxRounding : mCornerRounding;
  for (int k = 0; k < 3; ++k) {
    // A circle of radius r touches both edges when its centre lies r / sin(half angle) along the
    // bisector; at a right angle a rounding of 10 puts it about 14.14 from the corner.
    const float reach = mRounding / std::sin(mHalfAngle[k]);
    mRoundCenter[k] = SpotXY{mCorner[k].x + reach * mBisector[k].x + kEps,
                             mCorner[k].y + reach * mBisector[k].y + kEps};
  }
}

// Finds the largest radius at which the roundings of corners a and b still fit on their common
// edge, and returns the smaller of that and limit, so calls can be chained over several edges. Two
// right angles on an edge of 100 give 100 * 1 * 1 / 2, or 50.
float SpotShape::EdgeRoundingLimit(int a, int b, float limit) const {
  const float ta = std::tan(mHalfAngle[a]);
  const float tb = std::tan(mHalfAngle[b]);
  // A tangent sum near zero would make the division meaningless; the negated test also sends NaN
  // here, and the incoming limit stands.
  if (!(std::fabs(ta + tb) > kEps)) return limit;
  const float length = Length(mCorner[b].x - mCorner[a].x, mCorner[b].y - mCorner[a].y);
  return std::min(limit, length * ta * tb / (ta + tb));
}
