/*
 * Runs the matrix helpers on the GL worker and compares the model-view matrix they leave with
 * expected entries. ModelViewAfter resets the matrix to the identity, makes the calls and reads
 * the result back, so each check sees their effect alone.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl/GLWorkerSupport.h"
#include "gl/state/MatrixStack.h"

using namespace OGL_KRV6_AE;

namespace {
// The current model-view matrix after the calls, read on the worker.
template <class F>
void ModelViewAfter(F calls, GLdouble (&m)[16]) {
  gltest::RunOnWorker([&] {
    glMatrixMode(GL_MODELVIEW);
    LoadIdentity();
    calls();
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
  });
}
}  // namespace

TEST(GLMatrixStack, RotateAppendsTheAngleMatrixWithZNegated) {
  for (int order = 0; order < 6; ++order) {
    GLdouble m[16];
    ModelViewAfter([order] { Rotate(30, 20, 10, RotationOrder(order)); }, m);
    const m33f expected = m33f::angle(p3f(30, 20, -10), RotationOrder(order));
    // GL stores columns one after another, so row r of column c is m[4 * c + r].
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[4 * c + r], expected[r][c], 1e-5) << order << r << c;
  }
  GLdouble unchanged[16];
  // Neither a tiny angle nor an order past the six known ones may alter a single entry; indexes
  // divisible by 5 are the diagonal.
  ModelViewAfter([] { Rotate(0, 0, 1e-8f, XYZ); Rotate(40, 50, 60, RotationOrder(6)); }, unchanged);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(unchanged[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

TEST(GLMatrixStack, ScaleTranslateAndMultiply) {
  GLdouble m[16];
  ModelViewAfter([] { Translate(p3f(1, 2, 3)); Scale(2, 3, 4); }, m);
  EXPECT_EQ(m[0], 2.0);
  EXPECT_EQ(m[5], 3.0);
  EXPECT_EQ(m[10], 4.0);
  EXPECT_EQ(m[12], 1.0);
  EXPECT_EQ(m[14], 3.0);
  m44f rows;
  rows[3] = p4f(7, 8, 9, 1);  // row 3 is GL's column 3: a translation
  // The rows reach GL unchanged, so no transposing takes place on the way.
  ModelViewAfter([&rows] { MultMatrix(rows); }, m);
  EXPECT_EQ(m[12], 7.0);
  EXPECT_EQ(m[13], 8.0);
  EXPECT_EQ(rows.buffer[12], 7.0f);
  Matrix scale(true);
  scale.m[0] = 5;
  ModelViewAfter([&scale] { scale.Multiply(); Rotate(90, p3f(0, 0, 1)); }, m);
  EXPECT_NEAR(m[4], -5.0, 1e-6);  // scale x 5, then the turn of 90 degrees
  EXPECT_NEAR(m[1], 1.0, 1e-6);
}
