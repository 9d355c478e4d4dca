// The lighting steps of the refraction shader, in this build's pixels: the surface light, the
// host's lights, the older projects' model A, and the cut-out's anti-aliased edge.
#pragma once

#include "image/BuildPixel.h"
#include "platform/math/Geometry.h"

class AELights;
class KRVLight;

namespace blobrip {

// n scaled to unit length in single precision (a zero vector stays zero); a normal that is not
// finite is taken as facing the viewer, which neither refracts nor shades.
Vector3 UnitNormal(Vector3 n);
// The older shaders' form: the length taken in double precision and a zero vector scaled by
// zeroScale; also the light vector of their point light.
Vector3 UnitNormalInDouble(Vector3 n, double zeroScale);

// The sum of every host light's contribution, mixed back toward the colour by m. Nothing happens
// without a light.
void LightByHostLights(const AELights& lights, Pix& colour, const Vector3& n, int x, int y, float m);

// The older projects' light: one brightness from the terms, dithered by one noise step, pulls
// every channel toward white or black.
void LightByModelA(KRVLight& light, Pix& colour, const Vector3& n, const Vector3& l, float m);

// With some of the three heights below the level, alpha keeps the share of the height range above it.
void CutOutEdge(Pix& colour, float g0, float g1, float g2, float level);

}  // namespace blobrip
