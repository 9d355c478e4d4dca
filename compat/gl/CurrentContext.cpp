/*
 * Saves, restores and queries the calling thread's current OpenGL context through EGL, so that
 * code can switch contexts and then put the caller's back. EGL answers for the client API bound to
 * the thread, so the functions bind OpenGL before they ask and rebind another API afterwards.
 */
#include "compat/gl/CurrentContext.h"

#include <EGL/egl.h>

namespace krvgl {

CurrentContext GetCurrentContext() {
  CurrentContext c;
  c.api = eglQueryAPI();
  eglBindAPI(EGL_OPENGL_API);
  c.display = eglGetCurrentDisplay();
  c.context = eglGetCurrentContext();
  c.draw = eglGetCurrentSurface(EGL_DRAW);
  c.read = eglGetCurrentSurface(EGL_READ);
  if (c.api != EGL_OPENGL_API) eglBindAPI(c.api);
  return c;
}

void RestoreCurrentContext(const CurrentContext& saved) {
  eglBindAPI(EGL_OPENGL_API);
  EGLDisplay display = eglGetCurrentDisplay();
  if (eglGetCurrentContext() != saved.context || eglGetCurrentSurface(EGL_DRAW) != saved.draw ||
      eglGetCurrentSurface(EGL_READ) != saved.read) {
    // A release needs a display too: the one current now serves, and without one there is nothing
    // to release.
    if (saved.context != EGL_NO_CONTEXT)
      eglMakeCurrent(saved.display, saved.draw, saved.read, saved.context);
    else if (display != EGL_NO_DISPLAY)
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  // A default-constructed value holds api 0, which names no client API, so it is not bound.
  if (saved.api != 0 && saved.api != EGL_OPENGL_API) eglBindAPI(saved.api);
}

bool HasCurrentContext() {
  const EGLenum api = eglQueryAPI();
  eglBindAPI(EGL_OPENGL_API);
  const bool has = eglGetCurrentContext() != EGL_NO_CONTEXT;
  if (api != EGL_OPENGL_API) eglBindAPI(api);
  return has;
}

void* GetProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace krvgl
