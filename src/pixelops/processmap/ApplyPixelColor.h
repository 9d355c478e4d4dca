#pragma once

#include "image/BuildPixel.h"

// Gives pixel the luminance of colour, keeping its colour offsets (scaled down together when
// one would leave 0..1) and its alpha. The "Color" apply mode of colour compositing.
void ApplyPixelColor(BuildTraits::Base& pixel, const BuildTraits::Base& colour);
