#pragma once

#include "gl/GLExport.h"
#include "gl/draw/Region.h"

class XIImage;

namespace OGL_KRV6_AE {

class Texture;
class SubImageTexture;

// Draws the texture, as its own Apply maps it, stretched over the whole image, tile by tile.
// Hands itself to the GL worker when called elsewhere; an invalid image does nothing.
KRV_GL_EXPORT void CopyTexture(const Texture& texture, XIImage* image);
// Draws the texture's area (set by the region) over the region of the current target.
KRV_GL_EXPORT void WriteTexture(SubImageTexture& texture, const Region& region);

}  // namespace OGL_KRV6_AE
