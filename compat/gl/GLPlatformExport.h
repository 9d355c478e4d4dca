#pragma once
// The OpenGL platform layer is compiled into the shared library, which exports it.
#define KRV_GL_PLATFORM_EXPORT __attribute__((visibility("default")))
