// The canonical outline of a spot: shape preparation, degenerate shapes, rotation and the
// border offset. Point and direction equality is exact on purpose: only shapes that are
// exactly degenerate change kind.
#include <cmath>

#include "filters/spots/spottatter/SpotShapeLateral.h"
#include "platform/math/MathConstants.h"
#include "ui/spot/SpotShapeTypes.h"

namespace SpotTatterFilterNS {

namespace {

bool Same(const float* X, const float* Y, int a, int b) { return X[a] == X[b] && Y[a] == Y[b]; }

void Copy(float* X, float* Y, int to, int from) {
  X[to] = X[from];
  Y[to] = Y[from];
}

// Slot 0 takes the last of the m points and slot m + 1 the first.
void CloseCycle(float* X, float* Y, int m) {
  Copy(X, Y, 0, m);
  Copy(X, Y, m + 1, 1);
}

// The direction of an edge for the collinearity tests. A zero-length edge has none: it never
// equals another edge's direction (as an angle of 0 it would match every edge pointing along +x).
float TestDirection(float dx, float dy) {
  if (dx == 0.0f && dy == 0.0f) return std::nanf("");
  return std::atan2(dy, dx);
}

// A[k] is the direction of the edge from slot k to slot k + 1 over the closed cycle of four:
// A0 = P4→P1, A1 = P1→P2, A2 = P2→P3, A3 = P3→P4.
void CycleDirections(float* X, float* Y, float A[4]) {
  CloseCycle(X, Y, 4);
  for (int k = 0; k < 4; ++k) A[k] = TestDirection(X[k + 1] - X[k], Y[k + 1] - Y[k]);
}

// The collinearity test of triangles and ellipses: A3 = A0, A1 = A2 or A2 = A3. It takes in the
// fourth slot, whatever it holds.
bool HasCollinearRun(float* X, float* Y) {
  float A[4];
  CycleDirections(X, Y, A);
  return A[3] == A[0] || A[1] == A[2] || A[2] == A[3];
}

// The direction of an offset vertex's neighbour; the zero vector points along +x.
float OffsetDirection(float dx, float dy) {
  float a = (dx == 0.0f && dy == 0.0f) ? 0.0f : std::atan2(dy, dx);
  return a < 0.0f ? a + kTwoPi : a;
}

// Whether the outline winds the way that keeps a positive offset inward: the turn at P2. A
// quadrilateral's corner P2 may be its reflex corner, which turns against the outline, so a
// quadrilateral asks its signed area (the turn at P2 only when the area is 0).
bool TurnsLikeTheOutline(int m, const float* X, const float* Y) {
  const float turn = (X[3] - X[2]) * (Y[2] - Y[1]) - (X[2] - X[1]) * (Y[3] - Y[2]);
  if (m == 4) {
    float area = 0.0f;
    for (int i = 1; i <= 4; ++i) {
      const int j = i % 4 + 1;
      area += X[j] * Y[i] - X[i] * Y[j];
    }
    if (area != 0.0f) return area > 0.0f;
  }
  return turn > 0.0f;
}

// Moves every vertex along its corner's bisector so that each edge shifts by about offset.
void OffsetPolygon(float offset, int m, float* X, float* Y, ig2euLateralSpotDefinition_s* out) {
  constexpr float kPi = static_cast<float>(kPiDouble);
  if (!TurnsLikeTheOutline(m, X, Y)) offset = -offset;
  CloseCycle(X, Y, m);
  for (int i = 1; i <= m; ++i) {
    const float a1 = OffsetDirection(X[i - 1] - X[i], Y[i - 1] - Y[i]);
    const float a2 = OffsetDirection(X[i + 1] - X[i], Y[i + 1] - Y[i]);
    float mid = (a1 + a2) / 2.0f;
    if (a2 < a1) mid += kPi;
    const float bisector = std::fmod(mid, kTwoPi);
    float d = a1 - a2;
    if (d < 0.0f) d += kTwoPi;
    float c = static_cast<float>(std::cos(static_cast<double>(d / 2.0f) - kPiDouble / 2.0));
    // Keeps the division finite at spikes.
    c += c >= 0.0f ? 0.01f : -0.01f;
    const float r = offset / c;
    out->mPoint[i - 1] = LateralPoint{X[i] + r * std::cos(bisector), Y[i] + r * std::sin(bisector)};
  }
}

void Rotate(float c, float s, float qx, float qy, float* x, float* y) {
  const float dx = *x - qx, dy = *y - qy;
  *x = qx + (c * dx - s * dy);
  *y = qy + (s * dx + c * dy);
}

}  // namespace

void SpotShapeLateral::MakeRectFromLINE(int32_t* type, float* X, float* Y) {
  if (Same(X, Y, 1, 2)) {
    *type = kLateralEllipse;
    Copy(X, Y, 2, 3);
    return;
  }
  const float theta = std::atan2(Y[2] - Y[1], X[2] - X[1]);
  const float nx = 0.01f * std::sin(theta), ny = -0.01f * std::cos(theta);
  const float x1 = X[1], y1 = Y[1], x2 = X[2], y2 = Y[2];
  X[1] = x1 + nx, Y[1] = y1 + ny;
  X[2] = x1 - nx, Y[2] = y1 - ny;
  X[3] = x2 - nx, Y[3] = y2 - ny;
  X[4] = x2 + nx, Y[4] = y2 + ny;
}

void SpotShapeLateral::CheckDegenerateCasesTRIANGLE(int32_t* type, float* X, float* Y) {
  if (Same(X, Y, 1, 2)) {
    *type = kLateralQuad;
    Copy(X, Y, 2, 3);
    MakeRectFromLINE(type, X, Y);
  } else if (Same(X, Y, 2, 3) || Same(X, Y, 1, 3)) {
    *type = kLateralQuad;
    MakeRectFromLINE(type, X, Y);
  } else if (HasCollinearRun(X, Y)) {
    *type = kLateralQuad;
    MakeRectFromLINE(type, X, Y);
  }
}

void SpotShapeLateral::CheckDegenerateCasesQUAD(int32_t* type, float* X, float* Y) {
  // Coincident corners: one goes, and the rest is a triangle.
  if (Same(X, Y, 1, 2)) {
    Copy(X, Y, 2, 3);
    Copy(X, Y, 3, 4);
  } else if (Same(X, Y, 2, 3)) {
    Copy(X, Y, 3, 4);
  } else if (!Same(X, Y, 3, 4) && !Same(X, Y, 4, 1)) {
    float A[4];
    CycleDirections(X, Y, A);
    const bool pair12 = A[1] == A[2], pair23 = A[2] == A[3], pair30 = A[3] == A[0],
               pair01 = A[0] == A[1];
    const int pairs = int(pair12) + int(pair23) + int(pair30) + int(pair01);
    if (pairs == 0) return;
    if (pairs >= 2) {
      *type = kLateralQuad;
      MakeRectFromLINE(type, X, Y);
      return;
    }
    // One collinear run: its middle corner goes.
    if (pair12) {
      Copy(X, Y, 2, 3);
      Copy(X, Y, 3, 4);
    } else if (pair23) {
      Copy(X, Y, 3, 4);
    } else if (pair30) {
      // The dropped P4 must leave the fourth slot, or the triangle test finds the same run
      // again and turns the triangle into a line.
      Copy(X, Y, 4, 3);
    } else {
      Copy(X, Y, 1, 4);
    }
  }
  *type = kLateralTriangle;
  CheckDegenerateCasesTRIANGLE(type, X, Y);
}

void SpotShapeLateral::RotateBySpotAngle(int32_t* type, float angle, int32_t rotateAbout,
                                         float* X, float* Y, const LateralPoint anchors[4]) {
  const float c = std::cos(angle), s = std::sin(angle);
  int count;
  float qx, qy;
  if (*type == kLateralTriangle || *type == kLateralQuad) {
    count = *type == kLateralTriangle ? 3 : 4;
    if (rotateAbout >= kRotateAboutPoint1 && rotateAbout <= kRotateAboutPoint4) {
      qx = anchors[rotateAbout - 1].x;
      qy = anchors[rotateAbout - 1].y;
    } else {
      const float factor = count == 3 ? 0.333333f : 0.25f;
      float sx = 0.0f, sy = 0.0f;
      for (int i = 1; i <= count; ++i) sx += X[i], sy += Y[i];
      qx = sx * factor;
      qy = sy * factor;
    }
  } else if (*type == kLateralEllipse) {
    count = 3;
    const int anchor =
        rotateAbout >= kRotateAboutPoint2 && rotateAbout <= kRotateAboutPoint4 ? rotateAbout : 1;
    qx = anchors[anchor - 1].x;
    qy = anchors[anchor - 1].y;
  } else {
    return;
  }
  for (int i = 1; i <= count; ++i) Rotate(c, s, qx, qy, &X[i], &Y[i]);
}

void SpotShapeLateral::LateralSpotDefinitionConstructor(float offset, int32_t shape, float x1,
                                                        float y1, float x2, float y2, float x3,
                                                        float y3, float x4, float y4, float angle,
                                                        int32_t rotateAbout,
                                                        ig2euLateralSpotDefinition_s* definition) {
  float X[6] = {0.0f, x1, x2, x3, x4, 0.0f};
  float Y[6] = {0.0f, y1, y2, y3, y4, 0.0f};
  int32_t t = shape;

  switch (shape) {
    case kSpotTriangle:
      CheckDegenerateCasesTRIANGLE(&t, X, Y);
      break;
    case kSpotQuadrilateral:
      CheckDegenerateCasesQUAD(&t, X, Y);
      break;
    case kSpotRectangle:
      t = kLateralQuad;
      X[1] = x1, Y[1] = y1;
      X[2] = x1, Y[2] = y2;
      X[3] = x2, Y[3] = y2;
      X[4] = x2, Y[4] = y1;
      CheckDegenerateCasesQUAD(&t, X, Y);
      break;
    case kSpotParallelogram:
      t = kLateralQuad;
      X[4] = x1 + x3 - x2;
      Y[4] = y1 + y3 - y2;
      CheckDegenerateCasesQUAD(&t, X, Y);
      break;
    case kSpotCircle:
    case kSpotEllipse:
      if (shape == kSpotCircle) Copy(X, Y, 3, 2);
      if (Same(X, Y, 3, 2)) t = kSpotCircle;
      if (HasCollinearRun(X, Y) && t == kSpotEllipse) {
        t = kLateralQuad;
        MakeRectFromLINE(&t, X, Y);
      } else if (t == kSpotCircle) {
        t = kLateralEllipse;
      }
      break;
    default:
      break;
  }

  if (angle != 0.0f) {
    const LateralPoint anchors[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    RotateBySpotAngle(&t, angle, rotateAbout, X, Y, anchors);
  }

  *definition = ig2euLateralSpotDefinition_s{};
  if (t >= kLateralEllipse) {
    const float d2x = X[2] - X[1], d2y = Y[2] - Y[1];
    const float d3x = X[3] - X[1], d3y = Y[3] - Y[1];
    const float r2 = d2x * d2x + d2y * d2y, r3 = d3x * d3x + d3y * d3y;
    const float R = std::sqrt(r2 > r3 ? r2 : r3);
    const float k = R == 0.0f ? 0.0f : (R - offset) / R;
    definition->mType = kLateralEllipse;
    definition->mPoint[0] = LateralPoint{X[1], Y[1]};
    definition->mPoint[1] = LateralPoint{X[1] + k * d2x, Y[1] + k * d2y};
    definition->mPoint[2] = LateralPoint{X[1] + k * d3x, Y[1] + k * d3y};
  } else if (t == kLateralTriangle || t == kLateralQuad) {
    definition->mType = t;
    OffsetPolygon(offset, t == kLateralTriangle ? 3 : 4, X, Y, definition);
  } else {
    // Not a shape: the type tells the queries there is no outline.
    definition->mType = t;
  }
}

}  // namespace SpotTatterFilterNS
