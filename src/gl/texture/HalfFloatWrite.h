#pragma once

#include <cstdint>
#include <vector>

#include "gl/draw/Region.h"

class XIImage;

namespace OGL_KRV6_AE {

// The area of a 16-bit ARGB image (in its memory rows) as half-float RGBA texels, the first
// row at the bottom: each channel times `factor`, alpha clamped to [0, 1], rounded to the
// nearest half. Rows are reversed for a top-down image. Runs on several threads. Answers
// false, having filled nothing, where the processor has no half-float conversion.
bool Argb16ToHalfRgba(const XIImage* image, const Region& area, float factor, std::vector<std::uint16_t>& texels);

}  // namespace OGL_KRV6_AE
