/*
 * Applies rotations, scales and translations to the current GL matrix through the fixed-function
 * calls. Overloads taking a p3f unpack it; the Euler forms meet in one switch that issues up to
 * three single-axis turns. GL multiplies on the right, so the turn issued last acts on vertices
 * first.
 */
#include "gl/state/MatrixStack.h"

#include <GL/gl.h>

#include <cmath>

namespace OGL_KRV6_AE {

namespace {
void Turn(float degrees, float ax, float ay, float az) {
  // A NaN angle fails this comparison too and is skipped.
  if (std::fabs(degrees) > 1e-7f) glRotatef(degrees, ax, ay, az);
}
void TurnX(float a) { Turn(a, 1.0f, 0.0f, 0.0f); }
// The negative axis reverses the sense: 90 here carries +x to +z.
void TurnY(float a) { Turn(a, 0.0f, -1.0f, 0.0f); }
void TurnZ(float a) { Turn(a, 0.0f, 0.0f, -1.0f); }
}  // namespace

void Rotate(float degrees, const p3f& axis) { glRotatef(degrees, axis.x, axis.y, axis.z); }

void Rotate(float x, float y, float z, RotationOrder order) {
  switch (order) {
    // Yields M * Rx * Ry * Rz, so a vertex is turned about z first.
    case XYZ: TurnX(x), TurnY(y), TurnZ(z); break;
    case ZXY: TurnZ(z), TurnX(x), TurnY(y); break;
    case YZX: TurnY(y), TurnZ(z), TurnX(x); break;
    case XZY: TurnX(x), TurnZ(z), TurnY(y); break;
    case ZYX: TurnZ(z), TurnY(y), TurnX(x); break;
    case YXZ: TurnY(y), TurnX(x), TurnZ(z); break;
  }
}

void Rotate(const p3f& e, RotationOrder order) { Rotate(e.x, e.y, e.z, order); }
void Scale(float x, float y, float z) { glScalef(x, y, z); }
void Scale(const p3f& v) { glScalef(v.x, v.y, v.z); }
void Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void Translate(const p3f& v) { glTranslatef(v.x, v.y, v.z); }

void MultMatrix(const m44f& m) {
  // The buffer carries no state; it is only the floats handed to GL.
  glMultMatrixf(const_cast<m44f&>(m).FillBuffer());
}

void LoadIdentity() { glLoadIdentity(); }

}  // namespace OGL_KRV6_AE
