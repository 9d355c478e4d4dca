/*
 * Blends the outward normals of two neighbouring edges near a polygon's corner. PrepareMitres runs
 * once per frame and finds how far each corner's blend may reach; MitreDirection then uses those
 * lengths for each pixel of the band.
 */
#include "filters/spots/spotframe/SpotFrameMitre.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/spot/SpotShape.h"

namespace SpotFrameFilterNS {

namespace {

bool Mitres(KRVSpotShape kind) {
  return kind == kSpotTriangle || kind == kSpotRectangle || kind == kSpotParallelogram || kind == kSpotConvexQuad ||
         kind == kSpotConcaveQuad || kind == kSpotCrossedQuad;
}

// How far from corner a along its bisector line that line crosses corner b's.
float Crossing(const SpotShape& shape, int a, int b) {
  const SpotXY& pa = shape.mCorner[a];
  const SpotXY& pb = shape.mCorner[b];
  const SpotDir& da = shape.mBisector[a];
  const SpotDir& db = shape.mBisector[b];
  const double cross = double(da.x) * db.y - double(da.y) * db.x;
  if (std::fabs(cross) < 1e-12) return std::numeric_limits<float>::infinity();
  // Solves a + t * da = b + s * db for t. From (0, 0) along (0.707, 0.707) and from (100, 0) along
  // (-0.707, 0.707), t is 70.7 and the lines meet at (50, 50). Bisectors must have unit length for
  // t to be a distance.
  const double t = ((double(pb.x) - pa.x) * db.y - (double(pb.y) - pa.y) * db.x) / cross;
  const float length = float(std::fabs(t));
  // A length of 0 switches the corner off, because no distance is below it.
  return std::isnan(length) ? 0.0f : length;
}

}  // namespace

void PrepareMitres(const SpotShape& shape, int32_t& corners, float* lengths) {
  corners = !Mitres(shape.mShape) ? 0 : (shape.mShape == kSpotTriangle ? 3 : 4);
  // All four entries are written even for a triangle, so the caller's array must hold four.
  for (int k = 0; k < 4; ++k) lengths[k] = 0.0f;
  if (corners == 3) {
    // The bisector lines of corners 0 and 1 cross at the triangle's incentre.
    const float along = Crossing(shape, 0, 1);
    const SpotXY centre{shape.mCorner[0].x + along * shape.mBisector[0].x,
                        shape.mCorner[0].y + along * shape.mBisector[0].y};
    for (int k = 0; k < 3; ++k)
      lengths[k] = std::hypot(centre.x - shape.mCorner[k].x, centre.y - shape.mCorner[k].y);
  } else if (corners == 4) {
    for (int k = 0; k < 4; ++k) lengths[k] = std::min(Crossing(shape, k, (k + 3) & 3), Crossing(shape, k, (k + 1) & 3));
  }
}

void MitreDirection(const SpotShape& shape, int32_t corners, const float* lengths, float x, float y, float& nx,
                    float& ny) {
  const float twiceRounding = 2.0f * shape.mRounding;
  for (int k = 0; k < corners; ++k) {
    const int next = k + 1 == corners ? 0 : k + 1;
    const int previous = k == 0 ? corners - 1 : k - 1;
    const float dx = x - shape.mCorner[k].x, dy = y - shape.mCorner[k].y;
    const SpotXY& n1 = shape.mEdgeNormal[k][next];
    const SpotXY& n2 = shape.mEdgeNormal[previous][k];
    const float d1 = std::fabs(dx * n1.x + dy * n1.y);
    const float d2 = std::fabs(dx * n2.x + dy * n2.y);
    const float h = std::clamp(2.0f * shape.mHalfAngle[k], 0.25f, 0.5f);
    const float apart = std::fabs(d1 - d2);
    // The negated tests also skip a corner whose values are not numbers, leaving the direction as
    // passed in.
    if (!(apart < 1.0f / h) || !(d1 + d2 > twiceRounding) || !(std::hypot(dx, dy) < lengths[k])) continue;
    const SpotXY& near = d1 < d2 ? n1 : n2;
    const SpotXY& far = d1 < d2 ? n2 : n1;
    // The turn grows from 0 on the bisector, an even blend, to 0.5 at the strip's edge, the nearer
    // normal alone. With h = 0.5 and apart = 1 it is 0.25: three quarters near, one quarter far.
    const float turn = 0.5f * h * apart;
    nx = 0.5f * (near.x + far.x) + turn * (near.x - far.x);
    ny = 0.5f * (near.y + far.y) + turn * (near.y - far.y);
  }
}

}  // namespace SpotFrameFilterNS
