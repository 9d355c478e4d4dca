#pragma once

#include "image/PixWorld.h"

// Grows (grow set) or shrinks an image's alpha in place over area (clipped to the image):
// each pass sweeps forward and back, pulling every alpha towards a larger (or smaller)
// neighbour by the strength (0..1); a full-strength pass in both directions moves the edge
// one pixel. The host is asked for progress every 32nd row and its answer ignored.
void ChokeAlphaHorizontal(const PixWorld& image, Host* host, float strength, unsigned char grow, const ShortRect& area);
void ChokeAlphaVertical(const PixWorld& image, Host* host, float strength, unsigned char grow, const ShortRect& area);

// floor(|amount| / 40) full passes and one of the remaining fraction, horizontally then
// vertically; a positive amount grows, a negative one shrinks.
void ChokeAlphaRect(const PixWorld& image, Host* host, float amount, const ShortRect& area);
