#include "params/geometry/Matrix4Ops.h"

#include <cmath>

namespace matrix4ops {
namespace {
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// New columns a·cos + b·sign1·sin and b·cos + a·sign2·sin for the column pair (i, j).
void TurnColumns(Rows m, int i, int j, float degrees, double sinA, double sinB) {
  const double radians = degrees * kRadiansPerDegree;
  const double s = std::sin(radians), c = std::cos(radians);
  for (int r = 0; r < 4; ++r) {
    const double a = m[r][i], b = m[r][j];
    m[r][i] = static_cast<float>(a * c + b * sinA * s);
    m[r][j] = static_cast<float>(b * c + a * sinB * s);
  }
}
}  // namespace

void SetIdentity(Rows m) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
}

void Translate(Rows m, const Vector3& v) {
  for (int i = 0; i < 4; ++i) {
    m[i][0] += v.x * m[i][3];
    m[i][1] += v.y * m[i][3];
    m[i][2] += v.z * m[i][3];
  }
}

void ScaleColumns(Rows m, float s0, float s1, float s2) {
  for (int i = 0; i < 4; ++i) {
    m[i][0] *= s0;
    m[i][1] *= s1;
    m[i][2] *= s2;
  }
}

// X: col1' = col1·cos − col2·sin, col2' = col2·cos + col1·sin.
void RotateX(Rows m, float degrees) { TurnColumns(m, 1, 2, degrees, -1.0, 1.0); }
// Y: col0' = col0·cos + col2·sin, col2' = col2·cos − col0·sin.
void RotateY(Rows m, float degrees) { TurnColumns(m, 0, 2, degrees, 1.0, -1.0); }
// Z: col0' = col0·cos − col1·sin, col1' = col1·cos + col0·sin.
void RotateZ(Rows m, float degrees) { TurnColumns(m, 0, 1, degrees, -1.0, 1.0); }

void Multiply(const Rows a, const Rows b, Rows out) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a[i][k] * b[k][j];
      out[i][j] = s;
    }
}

}  // namespace matrix4ops
