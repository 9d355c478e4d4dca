/*
 * Sets fixed-function OpenGL state directly on the current context: an orthographic projection,
 * distance-dependent point sizes and a full reset. Nothing is remembered on the C++ side, so each
 * call simply overwrites what earlier code had set, and callers that need the old state must save
 * it themselves.
 */
#include "gl/draw/DefaultState.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "gl/Color.h"
#include "gl/draw/BlendOp.h"
#include "gl/runtime/GLEntryPoints.h"
#include "gl/state/BlendState.h"
#include "gl/state/ColorState.h"
#include "gl/state/Materials.h"
#include "gl/state/MatrixState.h"
#include "gl/state/RasterState.h"
#include "gl/state/Scopes.h"
#include "gl/state/TextureBinding.h"

namespace OGL_KRV6_AE {

void RasterProjection(float width, float height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

bool RescaleDistPoint(float distance) {
  // GL divides the point size by sqrt(a + b d + c d^2). At d = distance the divisor is about
  // sqrt(1.1), so a 64-pixel point shrinks to about 61. The distance must not be zero.
  const GLfloat attenuation[3] = {1.0f, 0.1f / distance, 1e-13f};
  glentry::PointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
  return true;
}

bool EnableDistPointScaling(float distance) {
  RescaleDistPoint(distance);
  GLfloat maximum = 64.0f;
  glGetFloatv(GL_POINT_SIZE_MAX, &maximum);
  const GLfloat size = std::min(maximum, 64.0f);
  glPointSize(size);
  glentry::PointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 60.0f);
  glentry::PointParameterf(GL_POINT_SIZE_MIN, 1.0f);
  glentry::PointParameterf(GL_POINT_SIZE_MAX, size);
  return true;
}

void SetDefault() {
  AlphaFunc::Default.Apply();
  BlendOp::Default.Apply();
  ClearColor::Default.Apply();
  SetCurrentColor(Color::Default);
  ColorMask::Default.Apply();
  CullFace::Default.Apply();
  LightModel::Default.Apply();
  Material::Default.Apply();
  for (int unit = 0; unit < TextureUnitCount(); ++unit) {
    ActivateTextureUnit(GL_TEXTURE0 + unit);
    TextureBinding::Disable();
  }
  // The loop leaves the last unit active, and GL keeps a texture matrix per unit, so unit 0 is
  // selected again first.
  ActivateTextureUnit(GL_TEXTURE0);
  TextureMatrix::Identity.Apply();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisable(GL_DITHER);
  glEnable(GL_NORMALIZE);
  glFrontFace(GL_CCW);
  ProjectionMatrix::Identity.Apply();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(ModelMatrix::Identity.mode);
}

}  // namespace OGL_KRV6_AE
