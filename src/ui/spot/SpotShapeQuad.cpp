// The four-corner part of SpotShape::InitSpotShape: normals, the convex / concave / crossed
// classification and the corner rounding.
#include <algorithm>
#include <cmath>

#include "ui/spot/SpotShape.h"
#include "ui/spot/SpotShapeMath.h"

using namespace SpotShapeMath;

namespace {
// Valid for corners 0 to 3, where a step of 3 means the previous corner: Next(0, 3) is 3.
int Next(int i, int step = 1) { return (i + step) & 3; }
}  // namespace

// The order matters: normals and classification read the edge directions, and the rounding comes
// last because it switches on the final kind and reads the half angles and bisectors.
void SpotShape::InitQuadrilateral() {
  for (int i = 0; i < 4; ++i) {
    SetEdgeDir(i, Next(i));
    SetEdgeDir(i, Next(i, 3));
  }
  for (int i = 0; i < 4; ++i) {
    const int j = Next(i);
    SpotXY n = Perpendicular(mEdgeDir[i][j]);
    // Turns the normal away from the neighbouring edges. If these lie on opposite sides, this
    // cannot settle the direction; the concave and crossed branches below orient the normals their
    // inside tests need.
    if (Dot(n, mEdgeDir[i][Next(i, 3)]) > 0.0f || Dot(n, mEdgeDir[j][Next(j)]) > 0.0f) {
      n = Negated(n);
    }
    mEdgeNormal[i][j] = mEdgeNormal[j][i] = n;
  }

  // Bit i records which way the outline turns at corner i. Equal turns everywhere mean convex (a
  // square gives 0 in one winding and 15 in the other), a single different corner means concave,
  // and two adjacent pairs mean crossed. A straight corner sets no bit.
  int code = 0;
  for (int i = 0; i < 4; ++i) {
    const SpotDir& a = mEdgeDir[i][Next(i, 3)];
    const SpotDir& b = mEdgeDir[i][Next(i)];
    if (a.x * b.y - a.y * b.x > 0.0f) code |= 1 << i;
  }
  switch (code) {
    case 0:
    case 15:
      mShape = kSpotConvexQuad;
      break;
    case 1: case 14: case 2: case 13: case 4: case 11: case 8: case 7: {
      // Finds the corner that turns unlike the other three: code 13 gives odd = 2, hence corner 1.
      // Code 7 stays 7 and ends in the last branch, corner 3, just like code 8.
      const int odd = code <= 8 ? code : 15 - code;
      mShape = kSpotConcaveQuad;
      mReflexCorner = odd == 1 ? 0 : odd == 2 ? 1 : odd == 4 ? 2 : 3;
      InitConcaveNormals();
      break;
    }
    case 3:
    case 12:
      mShape = kSpotCrossedQuad;
      mCrossCorner = 0;
      InitCrossed();
      break;
    case 6:
    case 9:
      mShape = kSpotCrossedQuad;
      mCrossCorner = 1;
      InitCrossed();
      break;
    default:  // 5 and 10: alternating turns; the kind stays
      break;
  }
  InitBisectors(4);
  InitQuadRounding();
}

// The edges at the far corner o must face away from the reflex corner. Those meeting at the reflex
// corner must face into the notch, towards each other's far end, hence the opposite comparison.
void SpotShape::InitConcaveNormals() {
  const int r = mReflexCorner, n = Next(r), o = Next(r, 2), p = Next(r, 3);
  auto flip = [this](int a, int b, bool when) {
    if (when) mEdgeNormal[a][b] = mEdgeNormal[b][a] = Negated(mEdgeNormal[a][b]);
  };
  flip(o, p, Dot(mEdgeNormal[o][p], mEdgeDir[p][r]) > 0.0f);
  flip(n, o, Dot(mEdgeNormal[n][o], mEdgeDir[n][r]) > 0.0f);
  flip(r, p, Dot(mEdgeNormal[r][p], mEdgeDir[r][n]) < 0.0f);
  flip(r, n, Dot(mEdgeNormal[r][n], mEdgeDir[r][p]) < 0.0f);
}

void SpotShape::InitCrossed() {
  const int i = mCrossCorner, j = Next(i), k = Next(i, 2), l = Next(i, 3);
  const SpotXY* c = mCorner;
  // Lines A x + B y + C = 0 through corners i, l and through corners j, k.
  const float a1 = c[l].y - c[i].y, b1 = c[i].x - c[l].x, c1 = -(a1 * c[i].x + b1 * c[i].y);
  const float a2 = c[k].y - c[j].y, b2 = c[j].x - c[k].x, c2 = -(a2 * c[j].x + b2 * c[j].y);
  const float det = a1 * b2 - b1 * a2;
  // For corners (0,0), (10,0), (0,10), (10,10) in this order, the lines give det = 200 and the
  // crossing (5,5).
  mCrossPoint = SpotXY{(b1 * c2 - b2 * c1) / det, (c1 * a2 - c2 * a1) / det};

  auto orient = [this](int a, int b, const SpotXY& away) {
    if (Dot(away, mEdgeNormal[a][b]) > 0.0f) {
      mEdgeNormal[a][b] = mEdgeNormal[b][a] = Negated(mEdgeNormal[a][b]);
    }
  };
  // These two edges do not cross, and NonConvexDistance takes its inside test from the signs of
  // just these; each normal must face away from the opposite edge.
  orient(i, j, SpotXY{c[l].x - c[i].x, c[l].y - c[i].y});
  orient(l, k, SpotXY{c[i].x - c[l].x, c[i].y - c[l].y});

  // Corners i and l share a line, as do j and k, but their references lie on opposite sides of it.
  // The two normals of a line are therefore opposite, one for each triangle.
  const int reference[4][2] = {{i, k}, {j, l}, {k, i}, {l, j}};
  for (const auto& pair : reference) {
    const int m = pair[0], ref = pair[1];
    SpotXY normal = Perpendicular(Direction(c[m].x - mCrossPoint.x, c[m].y - mCrossPoint.y));
    if (Dot(SpotXY{c[ref].x - mCrossPoint.x, c[ref].y - mCrossPoint.y}, normal) < 0.0f) {
      normal = Negated(normal);
    }
    mCrossNormal[m] = normal;
  }
}

void SpotShape::InitQuadRounding() {
  auto useLimit = [this](float limit) {
    mMaxRounding = limit;
    // NaN needs its own test, as it fails every comparison and would otherwise pass the cap.
    mRounding = (mCornerRounding > limit || std::isnan(mCornerRounding)) ? limit
                                                                         : mCornerRounding;
  };
  switch (mShape) {
    case kSpotConvexQuad:
    case kSpotRectangle:
    case kSpotParallelogram: {
      float limit = Length(mCorner[3].x - mCorner[0].x, mCorner[3].y - mCorner[0].y);
      for (int e = 0; e < 4; ++e) limit = EdgeRoundingLimit(e, Next(e), limit);
      useLimit(limit);
      SetRoundCenters(4);
      break;
    }
    case kSpotCrossedQuad: {
      const int i = mCrossCorner, j = Next(i), k = Next(i, 2), l = Next(i, 3);
      // Only the two edges that do not cross limit the radius here, starting from the length of
      // the crossing edge l to i.
      float limit = Length(mCorner[l].x - mCorner[i].x, mCorner[l].y - mCorner[i].y);
      limit = EdgeRoundingLimit(i, j, limit);
      limit = EdgeRoundingLimit(k, l, limit);
      useLimit(limit);
      SetRoundCenters(4);
      break;
    }
    default:  // concave quadrilaterals are never rounded
      break;
  }
}

// Going rounding / sin(half angle) along the bisector puts the centre at the rounding distance
// from both edges: a right angle with rounding 2 gives a reach of about 2.83.
void SpotShape::SetRoundCenters(int count) {
  for (int k = 0; k < count; ++k) {
    // Here epsilon guards the division; the triangle adds it to the centre instead.
    const float reach = mRounding / (std::sin(mHalfAngle[k]) + kEps);
    mRoundCenter[k] = SpotXY{mCorner[k].x + reach * mBisector[k].x,
                             mCorner[k].y + reach * mBisector[k].y};
  }
}
