#pragma once

#include "image/PixelTypes.h"

// Gives pixel the luminance of colour, keeping its colour offsets (scaled down together when
// one would leave 0..1) and its alpha. The "Color" apply mode of colour compositing.
void ApplyPixelColor(PixFloatBase& pixel, const PixFloatBase& colour);
void ApplyPixelColor(Pix32Base& pixel, const Pix32Base& colour);
void ApplyPixelColor(Pix64Base& pixel, const Pix64Base& colour);
