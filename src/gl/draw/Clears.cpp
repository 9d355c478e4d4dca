/*
 * Clears colour, depth or both through one helper, which pushes the GL attributes it changes, sets
 * the clear values and pops the attributes afterwards. Forms without a region leave the caller's
 * scissor in force, and that limits glClear too.
 */
#include "gl/draw/Clears.h"

#include <GL/gl.h>

#include "gl/state/ColorState.h"

namespace OGL_KRV6_AE {

namespace {
// Covers the clear values, the colour and depth masks, the depth function and the scissor box with
// its switch; a new setting in the clears needs its bit here.
constexpr GLbitfield kClearAttributes = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_SCISSOR_BIT;

// Clears the buffers of the mask with the colour and depth, inside the region when given.
void Clear(const Region* region, GLbitfield mask, const Color& color, float depth) {
  if (region != nullptr && !region->valid) return;
  glPushAttrib(kClearAttributes);
  if (region != nullptr) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(region->x, region->y, GLsizei(region->width), GLsizei(region->height));
  }
  if ((mask & GL_COLOR_BUFFER_BIT) != 0) glClearColor(color.r, color.g, color.b, color.a);
  if ((mask & GL_DEPTH_BUFFER_BIT) != 0) {
    glClearDepth(depth);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    // glClear writes no depth while the depth mask is off.
    glDepthMask(GL_TRUE);
  }
  glClear(mask);
  glPopAttrib();
}
}  // namespace

void ClearColorBuffer(const Color& color) { Clear(nullptr, GL_COLOR_BUFFER_BIT, color, 1.0f); }
void ClearColorBuffer(const Region& region, const Color& color) {
  Clear(&region, GL_COLOR_BUFFER_BIT, color, 1.0f);
}
// The colour passed here is not used, as the mask lacks its bit.
void ClearDepthBuffer(float depth) { Clear(nullptr, GL_DEPTH_BUFFER_BIT, Color::Transparent, depth); }
void ClearDepthBuffer(const Region& region, float depth) {
  Clear(&region, GL_DEPTH_BUFFER_BIT, Color::Transparent, depth);
}
void ClearAllBuffers(const Color& color, float depth) {
  Clear(nullptr, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, color, depth);
}
void ClearAllBuffers(const Region& region, const Color& color, float depth) {
  Clear(&region, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, color, depth);
}

void ClearAlphaBuffer(float alpha) {
  glPushAttrib(kClearAttributes);
  ColorMask saved(1, 1, 1, 1);
  saved.Retrieve();
  // glClear obeys the colour mask, so this must be set before it.
  ColorMask::AlphaOnly.Apply();
  glClearColor(0.0f, 0.0f, 0.0f, alpha);
  glClear(GL_COLOR_BUFFER_BIT);
  saved.Apply();
  glPopAttrib();
}

}  // namespace OGL_KRV6_AE
