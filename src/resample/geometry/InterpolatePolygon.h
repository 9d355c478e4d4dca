#pragma once

#include "platform/math/Geometry.h"

// out[i] = a[i]·(1 − t) + b[i]·t per component, for i < count (in double precision). The
// motion-blur resampler takes the positions between two quadrilaterals from it.
void InterpolatePolygon(const Vector2* a, const Vector2* b, Vector2* out, float t, int count);
