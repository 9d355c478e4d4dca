#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "gl/GLExport.h"
#include "gl/draw/Region.h"

class XIImage;

namespace OGL_KRV6_AE {

// Widens n half floats to floats, exactly (denormals, infinities and NaNs included).
KRV_GL_EXPORT void WidenHalfFloats(const std::uint16_t* from, float* to, std::size_t n);
// The same where the halves occupy the first half of the floats' memory (from == to as bytes).
KRV_GL_EXPORT void WidenHalfFloatsInPlace(const std::uint16_t* from, float* to, std::size_t n);

// Whether the processor converts between floats and half floats (F16C).
bool HasHalfFloatInstructions();

// Runs work(first, last) over bands of the rows on up to eight threads, one band where the
// pixels are few; each row is in exactly one band.
void ForRowBands(std::size_t rows, std::size_t pixels, const std::function<void(std::size_t, std::size_t)>& work);

// Reads w x h RGBA pixels at (x, y) of the bound read framebuffer, whose colour is stored as
// half floats, into the float RGBA image at the region's corner (memory rows, as the pack
// state of the image would place them). The driver copies its half floats as they are, into
// the image itself, and the widening runs here on several threads instead of the driver
// converting pixel by pixel on the GL thread. Answers false, having read nothing, where the
// pixel transfer state is not the identity (the driver's own path then applies it).
KRV_GL_EXPORT bool ReadHalfFloatPixels(const XIImage* image, const Region& region, std::int32_t x, std::int32_t y);

}  // namespace OGL_KRV6_AE
