#pragma once

#include "gl/GLExport.h"
#include "gl/state/Matrices.h"

// Multiplications of the current GL matrix of the current matrix mode; nothing is saved.
namespace OGL_KRV6_AE {

KRV_GL_EXPORT void Rotate(float degrees, const p3f& axis);
// One rotation per angle in the order's sequence: x about (1, 0, 0), y about (0, -1, 0), z
// about (0, 0, -1). Angles of magnitude 1e-7 or less are skipped; an unknown order turns nothing.
KRV_GL_EXPORT void Rotate(float x, float y, float z, RotationOrder order);
KRV_GL_EXPORT void Rotate(const p3f& euler, RotationOrder order);
KRV_GL_EXPORT void Scale(float x, float y, float z);
KRV_GL_EXPORT void Scale(const p3f& v);
KRV_GL_EXPORT void Translate(float x, float y, float z);
KRV_GL_EXPORT void Translate(const p3f& v);
// Fills m's buffer from its rows and multiplies by it.
KRV_GL_EXPORT void MultMatrix(const m44f& m);
KRV_GL_EXPORT void LoadIdentity();

}  // namespace OGL_KRV6_AE
