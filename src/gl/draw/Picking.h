#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gl/GLExport.h"
#include "gl/draw/Region.h"

namespace OGL_KRV6_AE {

// Selection-mode picking at a point: the caller draws its candidates, loading a name for
// each, then converts the object to the first name of the first hit (0 without a hit).
class KRV_GL_EXPORT Select {
 public:
  Select(float x, float y, float size);
  ~Select();
  Select(const Select&) = delete;
  Select& operator=(const Select&) = delete;

  operator unsigned int();

  static bool IsSelectMode();

 private:
  GLuint mBuffer[64] = {};
  std::int32_t mHits = 0;
  GLint mViewport[4] = {};
  GLdouble mProjection[16] = {};
  float mSize;
};

// Feedback-mode bounds of what is drawn meanwhile, in window coordinates. One at a time: all
// share sFeedbackBuffer.
class KRV_GL_EXPORT Feedback {
 public:
  // GL_2D or GL_3D; other types take their first two or three values as the position.
  explicit Feedback(std::uint32_t type);
  ~Feedback();
  Feedback(const Feedback&) = delete;
  Feedback& operator=(const Feedback&) = delete;

  // Leaves feedback mode and answers the bounds of the vertices written; outside feedback
  // mode, or with nothing written, the bounds stay as they were.
  Region3d GetMinMax();

  static bool IsFeedbackMode();

  static constexpr int kBufferFloats = 524288;

 private:
  std::uint32_t mType;
  std::uint32_t mMode;
  Region3d mBounds;
};

KRV_GL_EXPORT extern GLfloat sFeedbackBuffer[Feedback::kBufferFloats];

// The bounds of the feedback values: items walked by their tokens, none read past n values.
KRV_GL_EXPORT Region3d FeedbackBounds(const GLfloat* values, int n, std::uint32_t type, Region3d bounds);

}  // namespace OGL_KRV6_AE
