#pragma once

#include "gl/GLExport.h"
#include "gl/shader/EffectProgram.h"
#include "gl/shader/GLSL.h"

namespace OGL_KRV6_AE {

// The depth-aware blit of the render targets: "color_source" and "depth_source" sampled at
// the window position, "weight" scaling the colour; depth 1.0 or no alpha gives transparent.
KRV_GL_EXPORT extern const char* const sBlitSource;
KRV_GL_EXPORT extern GLSL::Shader sBlitShader;
KRV_GL_EXPORT extern EffectProgram sBlitProgram;

}  // namespace OGL_KRV6_AE
