// The geometry a flat light shares between its builds: the vectors to a point, the diffuse and
// specular cosines and the 16.16 power-table lookup.
#pragma once

#include <cstdint>

#include "platform/math/Geometry.h"
#include "platform/math/Saturate.h"

class Host;

namespace flatlight {

// point - from, the vertical component doubled when the host renders fields.
Vector3 Toward(const Vector3& point, const Vector3& from, Host* host);
// |cos| between the vector and the normal: a light behind the plane lights as one in front.
float DiffuseCosine(const Vector3& toPoint, const Vector3& normal);
// |(v/|v| + e/|e|) . n| / 2, a vector of length 0 taken as it is.
float SpecularCosine(const Vector3& toPoint, const Vector3& fromEye, const Vector3& normal);
// The table (16.16) at 100 x cosine, interpolated by the 8 bits below the knot; cosines of 1
// and above read knot 100, NaN knot 0.
int32_t SpecularTableValue(const int32_t* table, float cosine);

}  // namespace flatlight
