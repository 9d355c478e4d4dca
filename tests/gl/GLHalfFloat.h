#pragma once

#include <cmath>

namespace gltest {

// The value as a half float keeps it (11 significant bits): the textures' best type.
inline float HalfRound(float v) {
  if (v == 0) return 0;
  int e = 0;
  const float m = std::frexp(v, &e);
  return std::ldexp(std::round(m * 2048) / 2048, e);
}

}  // namespace gltest
