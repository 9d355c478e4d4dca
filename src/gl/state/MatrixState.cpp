/*
 * Copies GL matrices into wrappers and loads them back. Retrieve records the matrix mode along
 * with the values, and Apply goes through Load, which must switch the mode to reach its stack and
 * then sets the recorded one.
 */
#include "gl/state/MatrixState.h"

#include "gl/state/GLQuery.h"

namespace OGL_KRV6_AE {

namespace {
void ReadRows(GLenum name, m44f& m) {
  float values[16];
  glGetFloatv(name, values);
  // GL returns columns one after another: a translation by (5, 0, 0) has its 5 in values[12],
  // which becomes rows[3].x.
  for (int i = 0; i < 4; ++i) m.rows[i] = p4f(values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]);
}

void Load(GLenum own, const Matrix& matrix) {
  glMatrixMode(own);
  glLoadMatrixd(matrix.m);
  glMatrixMode(matrix.mode);
}
}  // namespace

constinit const ProjectionMatrix ProjectionMatrix::Identity(true);
constinit const TextureMatrix TextureMatrix::Identity(true);
constinit const ModelMatrix ModelMatrix::Identity(true);

void ProjectionMatrix::Retrieve(m44f& m) { ReadRows(GL_PROJECTION_MATRIX, m); }

void ProjectionMatrix::Retrieve() {
  mode = glquery::GetEnum(GL_MATRIX_MODE);
  glGetDoublev(GL_PROJECTION_MATRIX, m);
}

void ProjectionMatrix::Apply() const { Load(GL_PROJECTION, *this); }

void TextureMatrix::Retrieve() {
  mode = glquery::GetEnum(GL_MATRIX_MODE);
  glGetDoublev(GL_TEXTURE_MATRIX, m);
}

// GL keeps one texture matrix per unit, so the intended unit must be active first.
void TextureMatrix::Apply() const { Load(GL_TEXTURE, *this); }

void ModelMatrix::Retrieve(m44f& m) { ReadRows(GL_MODELVIEW_MATRIX, m); }

}  // namespace OGL_KRV6_AE
