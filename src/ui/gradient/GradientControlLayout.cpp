#include "ui/gradient/GradientControlLayout.h"

#include <cmath>

#include "platform/math/Saturate.h"

namespace gradientui {

int32_t MarkerOffset(int32_t bar, float position) {
  float offset = static_cast<float>(bar) * position;
  if (std::isnan(offset)) offset = 0.0f;
  // Far enough off the bar to be invisible, close enough for 16-bit window coordinates.
  constexpr float kLimit = 8192.0f;
  offset = offset > kLimit ? kLimit : (offset < -kLimit ? -kLimit : offset);
  return TruncateToInt32(offset);
}

uint16_t Component16(float c) {
  if (std::isnan(c) || c <= 0.0f) return 0;
  if (c >= 1.0f) return 65535;
  return static_cast<uint16_t>(65535.0f * c);
}

RGBColor ToRGB(const OGL_KRV6_AE::Color& c) { return {Component16(c.r), Component16(c.g), Component16(c.b)}; }

}  // namespace gradientui
