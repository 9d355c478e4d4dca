/*
 * Holds one GLU tessellator and forwards to it only when gluNewTess delivered one, so after a
 * failed allocation the calls do nothing. GLU expects callbacks and properties first, then
 * polygon, contour, vertices, and the ends in reverse.
 */
#include "gl/draw/Tesselator.h"

#include <GL/glu.h>

namespace OGL_KRV6_AE {

Tesselator::Tesselator() : mTess(gluNewTess()) {}

Tesselator::~Tesselator() {
  if (mTess != nullptr) gluDeleteTess(mTess);
}

void Tesselator::AddTessCallback(int which, Callback callback) {
  // GLU takes one generic pointer type; the function behind it must have the signature GLU defines
  // for this callback.
  if (mTess != nullptr) gluTessCallback(mTess, GLenum(which), reinterpret_cast<_GLUfuncptr>(callback));
}

void Tesselator::SetTessProperty(int which, float value) {
  if (mTess != nullptr) gluTessProperty(mTess, GLenum(which), double(value));
}

void Tesselator::TessBeginPolygon(void* data) {
  if (mTess != nullptr) gluTessBeginPolygon(mTess, data);
}

void Tesselator::TessBeginContour() {
  if (mTess != nullptr) gluTessBeginContour(mTess);
}

void Tesselator::TessVertex(double* coords, void* data) {
  if (mTess != nullptr) gluTessVertex(mTess, coords, data);
}

void Tesselator::TessEndContour() {
  if (mTess != nullptr) gluTessEndContour(mTess);
}

void Tesselator::TessEndPolygon() {
  if (mTess != nullptr) gluTessEndPolygon(mTess);
}

}  // namespace OGL_KRV6_AE
