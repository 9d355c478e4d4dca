// The cylinder's light on one sample, its fade at the silhouette and the inner surface laid
// under the outer one, in the build's pixel units.
#pragma once

#include <algorithm>
#include <cmath>

#include "filters/threed/common/LevelShading.h"
#include "filters/threed/common/StraightAlphaOver.h"
#include "filters/threed/cylinder/CylinderGeometry.h"
#include "image/BuildPixel.h"

namespace cylindershading {

// The light level of a surface point with the unit normal facing the eye: -256 (black) to
// 256 (white), 0 neutral; a level that is not a number is neutral.
inline float LightLevel(float ambient, float diffuse, float specular, float shininess, const cylinder::Vec3& normal,
                        const cylinder::Vec3& d, const cylinder::Vec3& L) {
  const double lit = Dot(normal, L);
  const double diffuseTerm = lit > 0.0 ? lit : 0.0;
  double specularTerm = 0.0;
  if (specular != 0.0f) {
    const cylinder::Vec3 reflected = normal * (2.0 * Dot(d, normal)) - d;
    const double s = -Dot(L, reflected);
    if (s >= 0.0) specularTerm = std::pow(static_cast<float>(s), shininess);
  }
  const float light = static_cast<float>(double(ambient) + diffuseTerm * double(diffuse) + double(specular) * specularTerm);
  const float level = light * 512.0f - 256.0f;
  if (std::isnan(level)) return 0.0f;
  return std::clamp(level, -256.0f, 256.0f);
}

// Brightens (level above 0) or darkens (below 0) the colour by the whole level.
inline void Shade(Pix& p, float level) {
  if (level > 0.0f) levelshading::Brighten(p, levelshading::WholeLevel(level));
  else if (level < 0.0f) levelshading::Darken(p, levelshading::WholeLevel(-level));
}

// The alpha times the coverage (0 to 1), rounded in the integer builds.
inline void Fade(Pix& p, float coverage) {
  if constexpr (BuildTraits::kIsInteger)
    p.alpha = static_cast<BuildTraits::Channel>(static_cast<float>(p.alpha) * coverage + 0.5f);
  else
    p.alpha *= coverage;
}

inline bool Opaque(const Pix& p) { return p.alpha == BuildTraits::kWhite; }

// The inner surface's pixel laid under what the output holds.
inline void Under(Pix& out, Pix inner) {
  if (out.alpha == 0) {
    out = inner;
    return;
  }
  straightover::Over(out, inner);
  out = inner;
}

}  // namespace cylindershading
