#pragma once

#include "pixelops/blend/ApplyPixelLine.h"

class PixWorld;

// R, G and B of count pixels times ambient / 256 (0 blacks them out); alpha untouched.
void MixAmbientLight(Pix* line, int count, int ambient);

// Rewrites count pixels of the result line: a dead zone of width low around the source,
// then a limit of +-high (skipped at full: 1.0, 256 or 32768). All four channels.
void MixLineThreshold(const Pix* source, Pix* result, int count, ApplyAmount low, ApplyAmount high);

// MixLineThreshold over every line the two images share, with the thresholds on the 0..255
// scale: the float build divides by 255, the 8-bit build rounds, the 16-bit build takes
// round(v x 32768 / 255). Images of different sizes are worked on their overlap.
void MixPixMapsThreshold(const PixWorld& source, const PixWorld& result, float low, float high);

// The thresholds of MixPixMapsThreshold in this build's units.
ApplyAmount ThresholdFrom255Scale(float v);
