#pragma once

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

class BaseResample;

// Point sampling of a distortion map's points (1/256 pixel) from a resampler's source rows,
// for the line jobs that do not area-sample.

// The four pixels around p mixed by their bilinear weights, colour and alpha alike; a
// neighbour outside the source lends its partner's colour with alpha 0. Transparent more
// than a pixel left of or above the source, or at or beyond its right or bottom edge.
Pix DistortionBilinearPoint(const BaseResample& source, Fixed24Point p);

// The source pixel nearest p, transparent outside the source.
Pix DistortionNearestPoint(const BaseResample& source, Fixed24Point p);

// Point quality of the line jobs: 1 bilinear, anything else nearest.
inline constexpr int kDistortionBilinearQuality = 1;
