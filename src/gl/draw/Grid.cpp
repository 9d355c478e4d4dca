/*
 * Turns a column and row count into an array of strip vertices and draws it with GL vertex arrays.
 * Both draw methods go through DrawRows, which has Initialize build the array when it is missing;
 * Resize and Finalize free it, so the next draw builds it again. Positions are stored in [0, 1] so
 * that the same floats can serve as texture coordinates, and the modelview matrix stretches them
 * to [-1, 1]. DrawPlane puts a second matrix in front that carries that square onto its points.
 */
#include "gl/draw/Grid.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <new>

#include "gl/draw/PushArrays.h"
#include "gl/draw/Primitives.h"
#include "gl/draw/VectorMath.h"
#include "gl/runtime/Resource.h"

namespace OGL_KRV6_AE {

Grid sGrid(121, 121);
Grid sBigGrid(241, 241);

namespace {
constexpr int kRecordFloats = 4;
}  // namespace

Grid::~Grid() { Finalize(); }

bool Grid::Initialize() {
  if (mRecords != nullptr) return true;
  if (mColumns < 1 || mRows < 1) return false;
  const std::size_t points = std::size_t(mColumns) * std::size_t(mRows);
  try {
    mRecords = static_cast<float*>(Memory::operator new[](points * 2 * kRecordFloats * sizeof(float)));
  } catch (const std::bad_alloc&) {
    mRecords = nullptr;
    return false;
  }
  const float dx = mColumns > 1 ? 1.0f / float(mColumns - 1) : 0.0f;
  const float dy = mRows > 1 ? 1.0f / float(mRows - 1) : 0.0f;
  float* record = mRecords;
  for (int i = 0; i < mRows; ++i) {
    const float y = float(i) * dy;
    float x = 0.0f;
    for (int j = 0; j < mColumns; ++j, x += dx) {
      // Each point stores its upper vertex and then its lower one, so a row reads straight through
      // as a strip. With 121 rows, row 0 spans y from 0 to 1/120.
      record[0] = std::min(x, 1.0f);
      record[1] = std::min(y + dy, 1.0f);
      record[2] = record[3] = 0.0f;
      record[4] = x;
      record[5] = y;
      record[6] = record[7] = 0.0f;
      record += 2 * kRecordFloats;
    }
  }
  return true;
}

void Grid::Resize(int columns, int rows) {
  if (columns == mColumns && rows == mRows) return;
  Finalize();
  mColumns = columns;
  mRows = rows;
}

void Grid::Finalize() {
  Memory::operator delete[](mRecords);
  mRecords = nullptr;
}

void Grid::Draw() { DrawRows(false); }

void Grid::DrawTexture() { DrawRows(true); }

void Grid::DrawRows(bool texture) {
  if (!Initialize()) return;
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glNormal3f(sNormal.x, sNormal.y, sNormal.z);
  // The later call acts on a vertex first: 0.25 is scaled to 0.5, then shifted to -0.5.
  glTranslatef(-1.0f, -1.0f, 0.0f);
  glScalef(2.0f, 2.0f, 1.0f);
  {
    PushArrays arrays(texture ? 1 : 0, 0, 0);
    const GLsizei stride = kRecordFloats * sizeof(float);
    for (int i = 0; i < mRows; ++i) {
      const float* row = mRecords + std::size_t(i) * std::size_t(mColumns) * 2 * kRecordFloats;
      glVertexPointer(2, GL_FLOAT, stride, row);
      if (texture) glTexCoordPointer(2, GL_FLOAT, stride, row);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * mColumns);
    }
  }
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(mode));
}

void DrawPlane(const p3f& p0, const p3f& p1, const p3f& p2, const p3f& p3, int columns, int rows) {
  static Grid grid(20, 20);
  using namespace vecmath;
  grid.Resize(columns, rows);
  // Grid corner (-1, -1) lands on c - u - v, which is p0 for a parallelogram; p2 enters only
  // through the centre.
  const p3f c = Mul(Add(p0, p2), 0.5f);
  const p3f u = Mul(Sub(p1, p0), 0.5f);
  const p3f v = Mul(Sub(p3, p0), 0.5f);
  const p3f n = Cross(u, v);
  const GLfloat m[16] = {u.x, u.y, u.z, 0, v.x, v.y, v.z, 0, n.x, n.y, n.z, 0, 0, 0, 0, 1};
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(c.x, c.y, c.z);
  glMultMatrixf(m);
  grid.DrawTexture();
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace OGL_KRV6_AE
