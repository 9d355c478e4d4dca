#pragma once

#include "platform/math/Geometry.h"

// 4x4 row-vector matrix steps of the layer transform.
namespace matrix4ops {

using Rows = float[4][4];

void SetIdentity(Rows m);
// m := m · T(v): each row gets m[i][j] += v[j] · m[i][3] for j < 3.
void Translate(Rows m, const Vector3& v);
void ScaleColumns(Rows m, float s0, float s1, float s2);
// Turns about the X, Y or Z axis by degrees (sine and cosine in double precision).
void RotateX(Rows m, float degrees);
void RotateY(Rows m, float degrees);
void RotateZ(Rows m, float degrees);
// out := a · b (out may not alias a or b).
void Multiply(const Rows a, const Rows b, Rows out);

}  // namespace matrix4ops
