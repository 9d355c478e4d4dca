#pragma once

#include "compat/gl/GLPlatformExport.h"

// The toolkit's hidden GL context. On this platform there is no window: the display is Mesa's
// surfaceless EGL display, the "window" an OpenGL compatibility context of version 2.1 or
// later made current without a surface. The names are the toolkit's own.

// Creates the display connection and the context when missing; answers whether both exist.
KRV_GL_PLATFORM_EXPORT bool CreateHiddenWindow();
// Makes the hidden context current on the calling thread when it exists; answers whether it
// exists and could be made current.
KRV_GL_PLATFORM_EXPORT bool SelectHiddenWindow();
// Destroys the context (released from the calling thread first when current there). The
// display stays initialised, since other code in the process may share it. Answers true.
KRV_GL_PLATFORM_EXPORT bool DestroyHiddenWindow();

namespace krvgl {

// Testing seam: while set, creating the context fails as a missing renderer would.
KRV_GL_PLATFORM_EXPORT void SetContextCreationFailsForTesting(bool fails);
// How many contexts CreateHiddenWindow has made in this process.
KRV_GL_PLATFORM_EXPORT int HiddenContextsCreated();

}  // namespace krvgl
