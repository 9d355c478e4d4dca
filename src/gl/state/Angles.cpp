#include "gl/state/Angles.h"

#include <cmath>

#include "gl/state/AngleSnap.h"

namespace OGL_KRV6_AE {

int clamp_deg(float& a) {
  const float turns = a / 360.0f;
  int subtracted = 0;
  // The answer, a multiple of 360 with the extra turn of a negative value, must fit an int.
  if (std::isfinite(a) && std::fabs(turns) < 5965231.0f) {
    const int q = static_cast<int>(turns);
    const bool negative = a < 0.0f;
    a -= static_cast<float>(q) * 360.0f;
    subtracted = q * 360;
    if (negative) {
      a += 360.0f;
      subtracted -= 360;
    }
  } else {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
  }
  a = anglesnap::SnapDegrees(a);
  return subtracted;
}

float clamp_rad(float a) { return anglesnap::SnapRadians(anglesnap::NormaliseRadians(a)); }

}  // namespace OGL_KRV6_AE
