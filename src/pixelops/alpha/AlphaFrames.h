#pragma once

#include <cstdint>

#include "image/PixWorld.h"

// Feathers the edges of rectangle r in the image's alpha with linear ramps, the feathers
// given as fractions of the image height (horizontal ones divided by the host's pixel
// aspect, doubled under field rendering). Square corners when square is not 0, else curved.
// Set mode writes the ramp (and 1 inside, 0 outside the inner rectangle); multiply mode
// multiplies the alpha by it. Invert writes 1 - value. Every write is clipped to the image.
void BlendAlpha(const PixWorld& image, Host* host, ShortRect r, short square, unsigned char multiply,
                unsigned char invert, float left, float top, float right, float bottom);

// One-pixel frame (frame.right and frame.bottom included) inside outer, set to or multiplied
// by value. The spans stop short of the image's last column and row (the edges themselves
// may lie on them), so the bottom-right pixel of the image is never written.
void FrameAlpha(const PixWorld& image, unsigned char multiply, unsigned char invert, ShortRect outer, ShortRect frame,
                float value);

// The same frame with circular arcs of radius around the four corners (top-left, top-right,
// bottom-right, bottom-left; each taken one pixel inward); arc points get 1 - value.
void FrameRoundAlpha(const PixWorld& image, Host* host, unsigned char multiply, unsigned char invert, ShortRect outer,
                     ShortRect frame, float value, int radius, const ShortPoint* corners);
