/*
 * Small value types for pieces of raster state, each filled by its constructor or by Retrieve and
 * sent to GL by Apply.
 */
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// Face culling.
class KRV_GL_EXPORT CullFace {
 public:
  constexpr CullFace(unsigned char on, unsigned int m) : enabled(on != 0), mode(m) {}

  static void DisableCull();

  void Retrieve();
  void Apply() const;

  static const CullFace Default, CullBack;

  bool enabled;
  GLenum mode;
};

// The depth test; GL_ALWAYS turns it off.
class KRV_GL_EXPORT DepthFunc {
 public:
  constexpr explicit DepthFunc(unsigned int f) : enabled(f != GL_ALWAYS), func(f) {}

  void Retrieve();
  void Apply() const;

  static const DepthFunc Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always;

  // Derived from func only in the constructor; Retrieve reads the two separately, so an enabled
  // test with GL_ALWAYS survives a save and restore.
  bool enabled;
  GLenum func;
};

// The framebuffer binding.
class KRV_GL_EXPORT FrameBuffer {
 public:
  constexpr explicit FrameBuffer(int n) : name(n) {}

  void Retrieve();
  void Apply() const;

  // 0 is the default framebuffer.
  std::int32_t name;
};

}  // namespace OGL_KRV6_AE
