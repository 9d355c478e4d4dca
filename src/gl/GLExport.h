#pragma once
// The shared library exports the toolkit's classes and constants; the modules import them.
#if defined(KRV_BUILDING_COMMON_LIB)
#define KRV_GL_EXPORT __attribute__((visibility("default")))
#else
#define KRV_GL_EXPORT
#endif
