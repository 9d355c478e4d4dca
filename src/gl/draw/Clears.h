#pragma once

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/draw/Region.h"

// Buffer clears. Each runs inside pushed attributes, so no setting outlives the call; the
// forms with a region clear inside it only and do nothing for an invalid region.
namespace OGL_KRV6_AE {

KRV_GL_EXPORT void ClearColorBuffer(const Color& color);
KRV_GL_EXPORT void ClearColorBuffer(const Region& region, const Color& color);
// With the depth test on (GL_ALWAYS) and depth writes on.
KRV_GL_EXPORT void ClearDepthBuffer(float depth);
KRV_GL_EXPORT void ClearDepthBuffer(const Region& region, float depth);
KRV_GL_EXPORT void ClearAllBuffers(const Color& color, float depth);
KRV_GL_EXPORT void ClearAllBuffers(const Region& region, const Color& color, float depth);
// Sets alpha to the value and leaves red, green and blue.
KRV_GL_EXPORT void ClearAlphaBuffer(float alpha);

}  // namespace OGL_KRV6_AE
