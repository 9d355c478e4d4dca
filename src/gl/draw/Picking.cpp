#include "gl/draw/Picking.h"

#include <GL/glu.h>

namespace OGL_KRV6_AE {

GLfloat sFeedbackBuffer[Feedback::kBufferFloats];

namespace {
GLint RenderMode() {
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  return mode;
}

// The values of one feedback vertex, and how many of them hold the position.
int VertexFloats(std::uint32_t type) {
  switch (type) {
    case GL_2D:
      return 2;
    case GL_3D:
      return 3;
    case GL_3D_COLOR:
      return 3 + 4;
    case GL_3D_COLOR_TEXTURE:
      return 3 + 4 + 4;
    case GL_4D_COLOR_TEXTURE:
      return 4 + 4 + 4;
    default:
      return 3;
  }
}
int PositionFloats(std::uint32_t type) { return type == GL_2D ? 2 : 3; }
}  // namespace

Select::Select(float x, float y, float size) : mSize(size) {
  glSelectBuffer(64, mBuffer);
  glGetIntegerv(GL_VIEWPORT, mViewport);
  glRenderMode(GL_SELECT);
  glGetDoublev(GL_PROJECTION_MATRIX, mProjection);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPickMatrix(x, y, size, size, mViewport);
  glMultMatrixd(mProjection);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_MODELVIEW);
}

Select::operator unsigned int() {
  if (IsSelectMode()) {
    glPopName();
    mHits = glRenderMode(GL_RENDER);
  }
  // A hit record: name count, minimum depth, maximum depth, then the names.
  if (mHits > 0 && mBuffer[0] > 0) return mBuffer[3];
  return 0;
}

Select::~Select() {
  if (IsSelectMode()) {
    glPopName();
    glRenderMode(GL_RENDER);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(mProjection);
  glMatrixMode(GL_MODELVIEW);
}

bool Select::IsSelectMode() { return RenderMode() == GL_SELECT; }

Feedback::Feedback(std::uint32_t type) : mType(type), mMode(GL_FEEDBACK) {
  glFeedbackBuffer(kBufferFloats, type, sFeedbackBuffer);
  glRenderMode(GL_FEEDBACK);
}

Feedback::~Feedback() {
  if (IsFeedbackMode()) glRenderMode(GL_RENDER);
}

bool Feedback::IsFeedbackMode() { return RenderMode() == GL_FEEDBACK; }

Region3d Feedback::GetMinMax() {
  if (!IsFeedbackMode()) return mBounds;
  mMode = GL_RENDER;
  const GLint n = glRenderMode(GL_RENDER);
  // An overflowed buffer answers a negative count: nothing to walk.
  if (n <= 0) return mBounds;
  mBounds = FeedbackBounds(sFeedbackBuffer, n > kBufferFloats ? kBufferFloats : n, mType, mBounds);
  return mBounds;
}

Region3d FeedbackBounds(const GLfloat* values, int n, std::uint32_t type, Region3d bounds) {
  const int size = VertexFloats(type), position = PositionFloats(type);
  int i = 0;
  // Takes up to count vertices from i; stops at n.
  auto vertices = [&](long long count) {
    for (long long v = 0; v < count; ++v, i += size) {
      if (i + size > n) {
        i = n;  // a vertex cut off at the end
        return;
      }
      const p3f p(values[i], values[i + 1], position == 3 ? values[i + 2] : 0.0f);
      bounds = bounds | p;
    }
  };
  while (i < n) {
    const auto token = static_cast<GLint>(values[i++]);
    switch (token) {
      case GL_PASS_THROUGH_TOKEN:
        ++i;
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        vertices(2);
        break;
      case GL_POLYGON_TOKEN: {
        if (i >= n) return bounds;
        const float count = values[i++];
        vertices(count > 0 ? static_cast<long long>(count) : 0);
        break;
      }
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        vertices(1);
        break;
      default:
        return bounds;  // not a token: the rest cannot be read
    }
  }
  return bounds;
}

}  // namespace OGL_KRV6_AE
