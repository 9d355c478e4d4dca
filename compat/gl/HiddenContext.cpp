/*
 * Keeps one OpenGL context for the whole process on the surfaceless EGL display. Creation opens
 * the display, then makes the context; selection makes it current on the calling thread and fails
 * until a creation has succeeded. Destruction drops the context alone, so the next creation reuses
 * the open display. One mutex guards display and context in all three, while the test flag and the
 * counter are atomics that can be used without it.
 */
#include "compat/gl/HiddenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "compat/gl/GLDebugLog.h"

namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

std::mutex gHiddenMutex;
EGLDisplay gDisplay = EGL_NO_DISPLAY;  // initialised once, never terminated
EGLContext gContext = EGL_NO_CONTEXT;
std::atomic<bool> gFailForTesting{false};
std::atomic<int> gCreated{0};

// Finds a whole name in the space-separated list: a hit counts only between spaces or the list's
// ends, so a longer name containing this one is passed over.
bool HasExtension(EGLDisplay display, const char* name) {
  const char* list = eglQueryString(display, EGL_EXTENSIONS);
  if (list == nullptr) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

bool OpenDisplay() {
  if (gDisplay != EGL_NO_DISPLAY) return true;
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return false;
  EGLint major = 0, minor = 0;
  if (eglInitialize(display, &major, &minor) != EGL_TRUE) return false;
  // Stored only after initialisation succeeded, so a failed attempt is tried afresh next time.
  gDisplay = display;
  return true;
}

EGLContext MakeContext() {
  // eglCreateContext makes a context for the bound API, so OpenGL must be bound first. It stays
  // bound on this thread.
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return EGL_NO_CONTEXT;
  EGLConfig config = nullptr;  // EGL_NO_CONFIG_KHR
  if (!HasExtension(gDisplay, "EGL_KHR_no_config_context")) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    // Without the extension a real config is needed. The call can succeed with no match, hence the
    // check of count.
    if (eglChooseConfig(gDisplay, wanted, &config, 1, &count) != EGL_TRUE || count < 1) return EGL_NO_CONTEXT;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                               EGL_NONE};
  return eglCreateContext(gDisplay, config, EGL_NO_CONTEXT, attributes);
}

}  // namespace

bool CreateHiddenWindow() {
  std::lock_guard<std::mutex> lock(gHiddenMutex);
  if (gContext != EGL_NO_CONTEXT) return true;
  // Tested after the existing context, so the flag stops new creations only.
  if (gFailForTesting.load()) return false;
  if (!OpenDisplay()) return false;
  gContext = MakeContext();
  // The context's address is not logged.
  krvgl::DebugLog("INIT");
  if (gContext == EGL_NO_CONTEXT) return false;
  ++gCreated;
  return true;
}

bool SelectHiddenWindow() {
  std::lock_guard<std::mutex> lock(gHiddenMutex);
  if (gContext == EGL_NO_CONTEXT) return false;
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return false;
  return eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, gContext) == EGL_TRUE;
}

bool DestroyHiddenWindow() {
  std::lock_guard<std::mutex> lock(gHiddenMutex);
  if (gContext != EGL_NO_CONTEXT) {
    // eglGetCurrentContext answers for the bound API, so the comparison below needs OpenGL bound.
    eglBindAPI(EGL_OPENGL_API);
    if (eglGetCurrentContext() == gContext)
      eglMakeCurrent(gDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    // A context still current on another thread goes when that thread releases it.
    eglDestroyContext(gDisplay, gContext);
    gContext = EGL_NO_CONTEXT;
  }
  return true;
}

namespace krvgl {

void SetContextCreationFailsForTesting(bool fails) { gFailForTesting.store(fails); }
int HiddenContextsCreated() { return gCreated.load(); }

}  // namespace krvgl
