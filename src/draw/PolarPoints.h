// Polar forms of Fixed points, and the overflow-free midpoint.
#pragma once

#include "draw/FixedTypes.h"

// radius = |point| rounded (pinned to the Fixed range), angle = atan2(y, x) in Fixed radians.
void FixedPointToPolar(FixedPoint point, FixedPolar* polar);
void FixedPolarToPoint(FixedPolar polar, FixedPoint* point);
// a becomes the midpoint of a and b, each coordinate (a + b + 1) >> 1 without overflow.
void AveragePoints(FixedPoint* a, FixedPoint b);
