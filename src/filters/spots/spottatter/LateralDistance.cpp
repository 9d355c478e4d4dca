// The per-pixel query of the lateral model. No loops over edges and no allocation: the
// renderer asks once per pixel on every worker.
#include <cmath>

#include "filters/spots/spottatter/LateralEdgeTest.h"
#include "filters/spots/spottatter/SpotShapeLateral.h"

namespace SpotTatterFilterNS {

namespace {

void Answer(float distance, float fromStart, float toEnd, float* outDistance, float* outFromStart,
            float* outToEnd) {
  // Geometry that is not finite (a NaN or infinite position, angle or width) lies nowhere: far
  // outside, so the renderer never turns a NaN into a profile index.
  if (!std::isfinite(distance) || !std::isfinite(fromStart) || !std::isfinite(toEnd)) {
    distance = SpotShapeLateral::kFarOutside;
    fromStart = toEnd = 0.0f;
  }
  *outDistance = distance;
  *outFromStart = fromStart;
  *outToEnd = toEnd;
}

void AnswerEdge(const EdgeAnswer& edge, bool inside, float* distance, float* fromStart,
                float* toEnd) {
  Answer(inside ? edge.distance : -edge.distance, edge.fromStart, edge.toEnd, distance, fromStart,
         toEnd);
}

}  // namespace

int32_t SpotShapeLateral::ArcTableIndex(float phi, float* weight, float* nextWeight) {
  float w = phi * 50.0f * 0.318309903f + 200.0f;
  // Float rounding puts ±π a hair outside 150 .. 250; NaN goes to the start.
  if (!(w >= 150.0f)) w = 150.0f;
  if (w > 250.0f) w = 250.0f;
  int32_t i = static_cast<int32_t>(w);
  // At φ = π the upper entry would be one past the table; its weight is 0 there, so the last
  // interval gives the same length.
  if (i > 249) i = 249;
  *weight = float(i + 1) - w;
  *nextWeight = w - float(i);
  return i - 150;
}

float SpotShapeLateral::EllipseDistance(float x, float y) const {
  const float cx = mDefinition.mPoint[0].x, cy = mDefinition.mPoint[0].y;
  const float A = mEllipse.mA, B = mEllipse.mB;
  const float dx = x - cx, dy = y - cy;
  // A zero-size or flat outline is its centre point: 0 there, outside everywhere else.
  if (A == 0.0f || B == 0.0f) return -std::sqrt(dx * dx + dy * dy);
  const float u = (mEllipse.mCos * dx - mEllipse.mSin * dy) / A + 1e-6f;
  const float v = (mEllipse.mSin * dx + mEllipse.mCos * dy) / B + 1e-6f;
  const float r = std::sqrt(u * u + v * v);
  const float k = 1.0f - r;
  // Along the ray from the centre: (cos φ, sin φ) = (u, v) / r.
  const float ca = u / r * A * k, sb = v / r * B * k;
  const float d = std::sqrt(ca * ca + sb * sb);
  return k < 0.0f ? -d : d;
}

void SpotShapeLateral::ellipse_lateral_distance(float x, float y, float* distance,
                                                float* fromStart, float* toEnd) const {
  const float d = EllipseDistance(x, y);
  const float A = mEllipse.mA, B = mEllipse.mB;
  if (A == 0.0f || B == 0.0f) {
    Answer(d, 0.0f, 0.0f, distance, fromStart, toEnd);
    return;
  }
  const float dx = x - mDefinition.mPoint[0].x, dy = y - mDefinition.mPoint[0].y;
  const float u = (mEllipse.mCos * dx - mEllipse.mSin * dy) / A + 1e-6f;
  const float v = (mEllipse.mSin * dx + mEllipse.mCos * dy) / B + 1e-6f;
  const float phi = std::atan2(v, u);
  if (!std::isfinite(phi) || !std::isfinite(d)) {
    Answer(kFarOutside, 0.0f, 0.0f, distance, fromStart, toEnd);
    return;
  }
  float weight, next;
  const int32_t i = ArcTableIndex(phi, &weight, &next);
  const float arc = weight * mArcLength[i] + next * mArcLength[i + 1];
  Answer(d, arc, arc, distance, fromStart, toEnd);
}

void SpotShapeLateral::GetDistanceLateralSpot(float x, float y, float* distance, float* fromStart,
                                              float* toEnd) const {
  const ig2euLateralEdgeTest_s* E = mEdge;
  switch (mDefinition.mType) {
    case kLateralTriangle: {
      const EdgeAnswer e0 = QueryEdge(E[0], x, y), e1 = QueryEdge(E[1], x, y),
                       e2 = QueryEdge(E[2], x, y);
      const bool inside = e0.e >= 0.0f && e1.e >= 0.0f && e2.e >= 0.0f;
      AnswerEdge(Nearer(Nearer(e0, e2), e1), inside, distance, fromStart, toEnd);
      return;
    }
    case kLateralQuad:
      break;
    case kLateralEllipse:
      ellipse_lateral_distance(x, y, distance, fromStart, toEnd);
      return;
    default:
      Answer(0.0f, 0.0f, 0.0f, distance, fromStart, toEnd);
      return;
  }

  const EdgeAnswer e0 = QueryEdge(E[0], x, y), e1 = QueryEdge(E[1], x, y),
                   e2 = QueryEdge(E[2], x, y), e3 = QueryEdge(E[3], x, y);
  if (mQuadKind == kQuadConvex) {
    const bool inside = e0.e >= 0.0f && e1.e >= 0.0f && e2.e >= 0.0f && e3.e >= 0.0f;
    AnswerEdge(Nearer(Nearer(Nearer(e0, e3), e2), e1), inside, distance, fromStart, toEnd);
    return;
  }
  const EdgeAnswer e4 = QueryEdge(E[4], x, y), e5 = QueryEdge(E[5], x, y);
  const bool inFirst = e0.e >= 0.0f && e1.e >= 0.0f && e2.e >= 0.0f;
  const bool inSecond = e3.e >= 0.0f && e4.e >= 0.0f && e5.e >= 0.0f;
  if (mQuadKind == kQuadConcave) {
    // Tests 3 and 4 are the inner diagonal, never the nearest outline.
    AnswerEdge(Nearer(Nearer(Nearer(e0, e1), e4), e5), inFirst || inSecond, distance, fromStart,
               toEnd);
    return;
  }
  const EdgeAnswer& first = Nearer(Nearer(e0, e2), e1);
  const EdgeAnswer& second = Nearer(Nearer(e3, e5), e4);
  if (inFirst) {
    AnswerEdge(first, true, distance, fromStart, toEnd);
  } else if (inSecond) {
    AnswerEdge(second, true, distance, fromStart, toEnd);
  } else {
    // Outside both lobes: the nearer lobe's distance (the first on ties), and each lateral
    // coordinate the smaller of the two lobes'.
    auto least = [](float a, float b) { return b < a ? b : a; };
    Answer(-least(first.distance, second.distance), -least(first.fromStart, second.fromStart),
           -least(first.toEnd, second.toEnd), distance, fromStart, toEnd);
  }
}

}  // namespace SpotTatterFilterNS
