#pragma once

#include <GL/gl.h>

// Small reads and writes of GL state shared by the state wrappers.
namespace OGL_KRV6_AE::glquery {

inline void SetEnabled(GLenum cap, bool enabled) {
  if (enabled)
    glEnable(cap);
  else
    glDisable(cap);
}

inline bool IsEnabled(GLenum cap) {
  GLboolean value = GL_FALSE;
  glGetBooleanv(cap, &value);
  return value != GL_FALSE;
}

inline GLint GetInt(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

inline GLenum GetEnum(GLenum name) { return static_cast<GLenum>(GetInt(name)); }

}  // namespace OGL_KRV6_AE::glquery
