#pragma once

#include "compat/gl/GLPlatformExport.h"

namespace krvgl {

// The system version as four 4-bit digits, most significant first: the first four numbers of
// the kernel's release, each limited to 15 (6.1.0-18 gives 0x610F).
KRV_GL_PLATFORM_EXPORT unsigned SystemVersionCode();
// The same for a release text.
KRV_GL_PLATFORM_EXPORT unsigned SystemVersionCodeOf(const char* release);

}  // namespace krvgl
