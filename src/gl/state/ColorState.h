#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gl/Color.h"
#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// The clear colour and clear depth.
class KRV_GL_EXPORT ClearColor {
 public:
  constexpr ClearColor(const Color& c, float d) : color(c), depth(d) {}

  void Retrieve();
  void Apply() const;

  static const ClearColor Default;  // transparent, depth 1

  Color color;
  float depth;
};

// The colour write mask, each channel 0 or 1.
class KRV_GL_EXPORT ColorMask {
 public:
  constexpr ColorMask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
      : r(red), g(green), b(blue), a(alpha) {}

  void Retrieve();
  void Apply() const;

  static const ColorMask Default, AllChannels, NoAlpha, AlphaOnly;

  std::int32_t r, g, b, a;
};

// The colour matrix of the imaging subset, 16 doubles column-major.
class KRV_GL_EXPORT ColorMatrix {
 public:
  // Left unset, for Retrieve to fill.
  ColorMatrix() {}
  // Row k is ck: output red is c0 . (r, g, b, a), green c1 ., blue c2 ., alpha c3 .
  ColorMatrix(const Color& c0, const Color& c1, const Color& c2, const Color& c3);

  // The identity where the driver has no colour matrix.
  void Retrieve();
  // Leaves the matrix mode at model-view, whatever it was.
  void Apply() const;

  double m[16];
};

// The alpha scale of pixel transfers.
class KRV_GL_EXPORT Opacity {
 public:
  // f times the current alpha scale: an opacity relative to the current one. Reads GL.
  explicit Opacity(float f);

  void Retrieve();
  void Apply() const;

  float scale;
};

}  // namespace OGL_KRV6_AE
