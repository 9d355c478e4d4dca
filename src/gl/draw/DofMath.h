#pragma once

#include <cmath>

namespace OGL_KRV6_AE {

// The eye distance of window depth z under a perspective projection with these clip distances.
inline float DofDistance(float z, float nearPlane, float farPlane) {
  return 2.0f * nearPlane * farPlane / (farPlane + nearPlane - (2.0f * z - 1.0f) * (farPlane - nearPlane));
}

// A circle of confusion mapped smoothly onto -100 ... 100: smoothstep(-200, 200, coc) around 0.
inline float MapCircleOfConfusion(float coc) {
  if (coc < -200.0f) return -100.0f;
  if (coc >= 200.0f) return 100.0f;
  const float t = (coc + 200.0f) / 400.0f;
  return (t * t * (3.0f - 2.0f * t) - 0.5f) * 200.0f;
}

// The mapped circle of confusion at eye distance d, the difference to the focus truncated
// toward zero.
inline float MappedCircleOfConfusion(float d, float focus, float aperture) {
  return MapCircleOfConfusion(std::fabs(std::trunc(d - focus)) * aperture / (d * 4.0f) + 1.0f);
}

}  // namespace OGL_KRV6_AE
