#pragma once

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// Projection orthographic over (0, width) x (0, height), model-view identity, mode model-view.
KRV_GL_EXPORT void RasterProjection(float width, float height);

// Point-size attenuation (1, 0.1 / d, 1e-13). Answers true.
KRV_GL_EXPORT bool RescaleDistPoint(float distance);
// The same attenuation, with point size and maximum the smaller of the card's maximum and 64,
// minimum 1 and fade threshold 60. Answers true.
KRV_GL_EXPORT bool EnableDistPointScaling(float distance);

// Puts the GL state back to the toolkit's defaults.
KRV_GL_EXPORT void SetDefault();

}  // namespace OGL_KRV6_AE
