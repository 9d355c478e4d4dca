#pragma once

#include <cstdint>

#include "image/BuildPixel.h"

// A packed colour word (byte 0 alpha, bytes 1 to 3 red, green, blue) as a pixel of this
// build with the given alpha (0 to 1): the float build divides the bytes by 255, the 8-bit
// build takes them, the 16-bit build maps 255 to 32768 and b to b·257/2 otherwise.
Pix PackedColour(uint32_t word, float alpha);
// The same colour as a float pixel, whatever the build.
PixFloat PackedColourFloat(uint32_t word, float alpha);
