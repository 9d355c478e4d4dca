/*
 * Saves and sets clear values, channel write mask, colour matrix and alpha scale through pairs of
 * Retrieve and Apply. The last two belong to GL's pixel transfer path and act on pixel copies, not
 * on drawn geometry.
 */
#include "gl/state/ColorState.h"

#include <GL/glext.h>

namespace OGL_KRV6_AE {

// Color::Transparent's value, written out so it is constant-initialised here as well.
constinit const ClearColor ClearColor::Default(Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);

void ClearColor::Retrieve() {
  glGetFloatv(GL_COLOR_CLEAR_VALUE, &color.r);
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
}

void ClearColor::Apply() const {
  glClearColor(color.r, color.g, color.b, color.a);
  glClearDepth(depth);
}

constinit const ColorMask ColorMask::Default(1, 1, 1, 1);
constinit const ColorMask ColorMask::AllChannels(1, 1, 1, 1);
constinit const ColorMask ColorMask::NoAlpha(1, 1, 1, 0);
constinit const ColorMask ColorMask::AlphaOnly(0, 0, 0, 1);

void ColorMask::Retrieve() {
  GLint mask[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_COLOR_WRITEMASK, mask);
  r = mask[0];
  g = mask[1];
  b = mask[2];
  a = mask[3];
}

void ColorMask::Apply() const {
  // Only the low byte counts: -1 enables a channel, 256 disables it.
  glColorMask(GLboolean(r & 255), GLboolean(g & 255), GLboolean(b & 255), GLboolean(a & 255));
}

// GL stores matrices by column, so each colour becomes a row and weighs the inputs of one output
// channel. With c0 = (0, 0, 1, 0), m[8] is 1 and red takes the input's blue.
ColorMatrix::ColorMatrix(const Color& c0, const Color& c1, const Color& c2, const Color& c3) {
  const Color* rows[4] = {&c0, &c1, &c2, &c3};
  for (int k = 0; k < 4; ++k) {
    const Color& c = *rows[k];
    m[k] = c.r;
    m[4 + k] = c.g;
    m[8 + k] = c.b;
    m[12 + k] = c.a;
  }
}

void ColorMatrix::Retrieve() {
  // A driver without the imaging subset leaves the array alone: it reads as the identity.
  for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
  glGetDoublev(GL_COLOR_MATRIX, m);
}

void ColorMatrix::Apply() const {
  glMatrixMode(GL_COLOR);
  glLoadMatrixd(m);
  // Leaves the modelview mode selected, whatever was active before.
  glMatrixMode(GL_MODELVIEW);
}

Opacity::Opacity(float f) {
  Retrieve();
  // Builds on the current scale: 0.5 in GL and f = 0.5 give 0.25. Nothing changes in GL until
  // Apply.
  scale *= f;
}

void Opacity::Retrieve() {
  scale = 1.0f;
  glGetFloatv(GL_ALPHA_SCALE, &scale);
}

void Opacity::Apply() const { glPixelTransferf(GL_ALPHA_SCALE, scale); }

}  // namespace OGL_KRV6_AE
