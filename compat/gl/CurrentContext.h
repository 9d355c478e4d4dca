#pragma once

#include "compat/gl/GLPlatformExport.h"

namespace krvgl {

// The calling thread's current GL context with its display, surfaces and bound client API.
struct CurrentContext {
  void* display = nullptr;
  void* context = nullptr;
  void* draw = nullptr;
  void* read = nullptr;
  unsigned api = 0;
};

KRV_GL_PLATFORM_EXPORT CurrentContext GetCurrentContext();
// Makes the saved context current again (or none, when none was) if the current one differs.
KRV_GL_PLATFORM_EXPORT void RestoreCurrentContext(const CurrentContext& saved);
// True when the calling thread has a current OpenGL context.
KRV_GL_PLATFORM_EXPORT bool HasCurrentContext();
// The address of a GL entry point, for those that libGL does not export.
KRV_GL_PLATFORM_EXPORT void* GetProcAddress(const char* name);

}  // namespace krvgl
