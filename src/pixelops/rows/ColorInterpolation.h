#pragma once

#include "image/BuildPixel.h"

// The colour at fraction t of the way from a (t = 0) to b (t = 1), through RGB (alpha
// interpolated too), or through hue-lightness-saturation or hue-saturation-value taking the
// hue the short way round (alpha 1). The integer builds round each channel.
enum ColorSpace { kColorSpaceRGB = 0, kColorSpaceHLS = 1, kColorSpaceHSV = 2 };

Pix InterpolateColor(float t, const Pix& a, const Pix& b, ColorSpace space);
