#pragma once

#include <functional>
#include <string>

#include "compat/gl/GLPlatformExport.h"

// The OpenGL layer's debug log: off by default, written to standard error when the
// environment sets KRV_GL_DEBUG_LOG=1. A test can catch the lines instead.
namespace krvgl {

KRV_GL_PLATFORM_EXPORT void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Lines go to the catcher (and nowhere else) while one is installed; an empty one removes it.
KRV_GL_PLATFORM_EXPORT void SetDebugLogCatcherForTesting(std::function<void(const std::string&)> catcher);

}  // namespace krvgl
