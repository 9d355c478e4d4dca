#pragma once

#include <iosfwd>

#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// An RGBA colour of four floats, components nominally 0..1. The layout is stored as it lies
// in memory inside flat parameter records, so it stays four plain floats.
class KRV_GL_EXPORT Color {
 public:
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  // A packed value with red in the lowest byte, then green and blue; alpha is 1.
  constexpr explicit Color(unsigned long packed)
      : r(float(packed & 255u) / 255.0f),
        g(float((packed >> 8) & 255u) / 255.0f),
        b(float((packed >> 16) & 255u) / 255.0f),
        a(1.0f) {}

  // An opaque colour from the toolkit's own generator (31-bit draws, seeded once per process),
  // which leaves the C library's sequence alone.
  static Color Random();

  // (0, 0, 0, 0), exported by the shared library for the modules to read.
  static const Color Transparent;
  static const Color Default, White, Bright;
  static const Color Off;
  static const Color Black;
  static const Color Normal, Red;
  static const Color Green;
  static const Color Blue;
  static const Color Yellow;
  static const Color DarkGray, Gray, LightGray;
  static const Color LumaScale;
  static const Color MaskRed;
  static const Color BluishWhite, RedishWhite;

  // What the toolkit last set as the GL current colour; (-1, -1, -1, -1) until it sets one.
  // The current colour is read from here, never from GL.
  static Color sCurrentColor;

  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
};

static_assert(sizeof(Color) == 16);

// "(r,g,b,a)".
KRV_GL_EXPORT std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace OGL_KRV6_AE
