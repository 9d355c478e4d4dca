#pragma once

#include "gl/GLExport.h"
#include "gl/shader/EffectProgram.h"
#include "gl/shader/GLSL.h"

namespace OGL_KRV6_AE {

// The depth-of-field programs. Every fragment shader reads its pixel at gl_FragCoord, so the
// vertex shader is the plain transform. A distance pass writes, for a pixel of window depth z
// with 0 < z < 1, (1 - z, radius / dofFar, 1 / area, 1) and the depth 1 - z; any other pixel
// gets (0, 0, 0, 0) and the depth 1. The distance shader declares compute_area(radius), which
// the stripe or the circle area shader defines.
KRV_GL_EXPORT extern GLSL::Shader sDOFVertexShader, sDOFDistanceShader, sDOFStripeAreaShader, sDOFCircleAreaShader,
    sDOFStripeShader, sDOFCircleShader, sDOFDepthSmoothShader;
KRV_GL_EXPORT extern EffectProgram sDOFDepthSmoothProgram, sDOFStripeDistanceProgram, sDOFStripeProgram,
    sDOFCircleDistanceProgram, sDOFCircleProgram;

}  // namespace OGL_KRV6_AE
