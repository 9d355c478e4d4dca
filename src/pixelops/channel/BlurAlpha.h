#pragma once

class Host;
class PixWorld;

// Blurs the image's alpha in place through a weight map and the process-map blur
// (GetProcessMapBlurring). Radii in 1/256 pixel, horizontal and vertical each their own way.
// With pad the map gets margins of ceil(radius × 1.54 / 256) (the horizontal one divided by
// the pixel aspect, the vertical radius halved for fields) so the edges blur toward
// transparency. Throws std::bad_alloc when the map cannot be had (the image is untouched).
void BlurAlpha(const PixWorld& image, int horizontal, int vertical, unsigned char fields, bool pad, Host* host);
