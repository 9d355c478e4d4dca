/*
 * Wraps a GLU quadric that is created by the first call needing it; settings and draws all pass
 * through Initialize and work on that one object.
 */
#include "gl/draw/Quadric.h"

#include <GL/glu.h>

namespace OGL_KRV6_AE {

Quadric::~Quadric() { Finalize(); }

void Quadric::Finalize() {
  if (mQuadric != nullptr) gluDeleteQuadric(mQuadric);
  // Clearing the pointer makes a second Finalize harmless and lets the next call create a new
  // quadric, which starts with GLU's default normals, orientation and texture setting.
  mQuadric = nullptr;
}

bool Quadric::Initialize() const {
  // The pointer is mutable so that const drawing methods can create the quadric.
  if (mQuadric == nullptr) mQuadric = gluNewQuadric();
  return mQuadric != nullptr;
}

void Quadric::Normals(unsigned int normals) const {
  if (Initialize()) gluQuadricNormals(mQuadric, normals);
}

void Quadric::Orientation(unsigned int orientation) const {
  if (Initialize()) gluQuadricOrientation(mQuadric, orientation);
}

void Quadric::Texture(unsigned char on) const {
  if (Initialize()) gluQuadricTexture(mQuadric, on);
}

void Quadric::DrawDisk(float inner, float outer, int slices, int loops) const {
  if (Initialize()) gluDisk(mQuadric, inner, outer, slices, loops);
}

void Quadric::DrawCylinder(float base, float top, float height, int slices, int stacks) const {
  if (Initialize()) gluCylinder(mQuadric, base, top, height, slices, stacks);
}

void Quadric::DrawSphere(float radius, int slices, int stacks) const {
  if (Initialize()) gluSphere(mQuadric, radius, slices, stacks);
}

}  // namespace OGL_KRV6_AE
