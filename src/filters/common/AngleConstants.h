// Angle constants of the renderers that turn angles into turns, fixed the way their
// arithmetic expects (the distort and stylize renderers).
#pragma once

#include "platform/math/MathConstants.h"

inline constexpr float PI2 = static_cast<float>(2.0 * kPiDouble);
inline constexpr float ONE_OVER_PI2 = 1.0f / PI2;  // formed in single precision
inline constexpr float ONE_OVER_PI = static_cast<float>(1.0 / kPiDouble);
