#pragma once

#include <numbers>

// Angle constants as single-precision floats, each computed in double precision first so
// that every user rounds the same way.
inline constexpr double kPiDouble = std::numbers::pi;
inline constexpr float kTwoPi = static_cast<float>(2.0 * kPiDouble);
inline constexpr float kPi180 = static_cast<float>(kPiDouble / 180.0);
inline constexpr float kPi2 = static_cast<float>(kPiDouble / 2.0);
inline constexpr float kPi3over2 = static_cast<float>(3.0 * kPiDouble / 2.0);
inline constexpr float k180Pi = static_cast<float>(180.0 / kPiDouble);
inline constexpr float kInvTwoPi = static_cast<float>(1.0 / (2.0 * kPiDouble));
