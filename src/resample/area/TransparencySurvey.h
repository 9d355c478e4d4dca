#pragma once

class PixWorld;

// The percentage of a random sample of an image's pixels whose alpha is 0, as the pixel-map
// utilities measure it. The area resampler surveys its source through this when asked to;
// the pixel operations install their measure at start-up. Without one the survey finds
// nothing and sampling stays in the normal mode, which is always right.
using TransparentPercentageFunction = float (*)(const PixWorld& world, int samples);

void SetTransparentPercentageFunction(TransparentPercentageFunction function);
TransparentPercentageFunction GetTransparentPercentageFunction();
