// The edge tests of a quadrilateral and the frame and arc-length table of an ellipse.
#include <cmath>

#include "filters/spots/spottatter/LateralEdgeTest.h"
#include "filters/spots/spottatter/SpotShapeLateral.h"
#include "platform/math/MathConstants.h"

namespace SpotTatterFilterNS {

void SpotShapeLateral::quad_setup(const ig2euLateralSpotDefinition_s* definition) {
  const LateralPoint* P = definition->mPoint;
  auto at = [P](int k) { return P[(k % 4 + 4) % 4]; };
  bool turn[4];
  for (int k = 0; k < 4; ++k) {
    const LateralPoint prev = at(k - 1), cur = at(k), next = at(k + 1);
    turn[k] = (cur.y - prev.y) * (next.x - cur.x) > (cur.x - prev.x) * (next.y - cur.y);
  }
  const int mask = int(turn[0]) + 2 * int(turn[1]) + 4 * int(turn[2]) + 8 * int(turn[3]);
  const int set = int(turn[0]) + int(turn[1]) + int(turn[2]) + int(turn[3]);

  if (mask == 0 || mask == 15) {
    mQuadKind = kQuadConvex;
    const bool flip = mask == 15;
    for (int k = 0; k < 4; ++k) mEdge[k] = MakeEdgeTest(at(k), at(k + 1), flip);
  } else if (set % 2 == 1) {
    // Concave: the union of the triangles (R, R+1, R+2) and (R, R+2, R+3) about the reflex
    // corner R; tests 3 and 4 are their shared diagonal.
    mQuadKind = kQuadConcave;
    const bool flip = set == 3;
    int R = 0;
    while (R < 3 && turn[R] != (set == 1)) ++R;
    mEdge[0] = MakeEdgeTest(at(R), at(R + 1), flip);
    mEdge[1] = MakeEdgeTest(at(R + 1), at(R + 2), flip);
    mEdge[2] = MakeEdgeTest(at(R + 2), at(R), flip);
    mEdge[3] = MakeEdgeTest(at(R), at(R + 2), flip);
    mEdge[4] = MakeEdgeTest(at(R + 2), at(R + 3), flip);
    mEdge[5] = MakeEdgeTest(at(R + 3), at(R), flip);
  } else {
    // Crossed: two triangular lobes meeting at the crossing point X of V0→V3 and V1→V2.
    mQuadKind = kQuadCrossed;
    const int s = int(turn[0] != turn[1]);
    const LateralPoint V0 = at(s), V1 = at(s + 1), V2 = at(s + 2), V3 = at(s + 3);
    const bool flip = turn[s];
    const float u = ((V0.y - V1.y) * (V2.x - V1.x) - (V0.x - V1.x) * (V2.y - V1.y)) /
                    ((V2.y - V1.y) * (V3.x - V0.x) - (V2.x - V1.x) * (V3.y - V0.y) + 1e-6f);
    const LateralPoint X{V0.x + u * (V3.x - V0.x), V0.y + u * (V3.y - V0.y)};
    mEdge[0] = MakeEdgeTest(V0, V1, flip);
    mEdge[1] = MakeEdgeTest(V1, X, flip);
    mEdge[2] = MakeEdgeTest(X, V0, flip);
    mEdge[3] = MakeEdgeTest(V3, V2, flip);
    mEdge[4] = MakeEdgeTest(V2, X, flip);
    mEdge[5] = MakeEdgeTest(X, V3, flip);
  }
}

void SpotShapeLateral::ellipseEdgeSetup(float cx, float cy, float q1x, float q1y, float q2x,
                                        float q2y, int32_t,
                                        ig2euLateralEdgeTestEllipse_s* ellipse) {
  const float d1x = q1x - cx, d1y = q1y - cy, d2x = q2x - cx, d2y = q2y - cy;
  const float l1 = d1x * d1x + d1y * d1y, l2 = d2x * d2x + d2y * d2y;
  const bool firstMajor = l1 > l2;
  const float mx = firstMajor ? d1x : d2x, my = firstMajor ? d1y : d2y;
  const float ox = firstMajor ? d2x : d1x, oy = firstMajor ? d2y : d1y;
  const float A = std::sqrt(mx * mx + my * my);
  const float theta = (mx == 0.0f && my == 0.0f) ? -0.0f : -std::atan2(my, mx);
  const float sn = std::sin(theta), cs = std::cos(theta);
  float B;
  if (l1 == l2) {
    B = A;
  } else if (A == 0.0f) {
    B = 0.0f;
  } else {
    // The second semi-axis that puts the other axis point on the outline; its sign follows
    // the side the point lies on. Rounding can put q a hair past 1 for a point next to the
    // major axis's end, where the root is 0.
    const float q = (ox * cs - oy * sn) / A;
    B = (ox * sn + oy * cs) / (std::sqrt(std::fmax(0.0f, 1.0f - q * q)) + 1e-6f);
  }
  *ellipse = ig2euLateralEdgeTestEllipse_s{sn, cs, B, A};
}

void SpotShapeLateral::FillArcLengthTable() {
  const float A = mEllipse.mA, B = mEllipse.mB;
  const float step = static_cast<float>(kPiDouble / 50.0);
  float* T = mArcLength;
  T[50] = 0.0f;
  float px = A, py = 0.0f;
  for (int k = 0; k < 50; ++k) {
    const float angle = float(k + 1) * step;
    const float x = A * std::cos(angle), y = B * std::sin(angle);
    const float seg = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
    T[51 + k] = T[50 + k] + seg;
    T[49 - k] = T[50 - k] - seg;
    px = x, py = y;
  }
  const float start = T[0];
  for (int k = 0; k < kArcTableSize; ++k) T[k] -= start;
}

}  // namespace SpotTatterFilterNS
