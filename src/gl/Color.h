#pragma once

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// An RGBA colour of four floats, components nominally 0..1. The layout is stored as it lies
// in memory inside flat parameter records, so it stays four plain floats.
class KRV_GL_EXPORT Color {
 public:
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

  // (0, 0, 0, 0), exported by the shared library for the modules to read.
  static const Color Transparent;

  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

static_assert(sizeof(Color) == 16);

}  // namespace OGL_KRV6_AE
