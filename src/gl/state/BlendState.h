#pragma once

#include <GL/gl.h>

#include "gl/Color.h"
#include "gl/GLExport.h"

namespace OGL_KRV6_AE {

// The alpha test. Does nothing at all on a renderer whose name holds "ATI".
class KRV_GL_EXPORT AlphaFunc {
 public:
  constexpr AlphaFunc(unsigned int f, float r) : enabled(f != GL_ALWAYS), func(f), ref(r) {}

  // Asks the renderer name once per process, on the first call here or of Retrieve or Apply.
  static bool IsSupported();

  void Retrieve();
  void Apply() const;

  static const AlphaFunc Default, Always;

  bool enabled;
  GLenum func;
  float ref;
};

// The blend equation, RGB and alpha, with the blend enable.
class KRV_GL_EXPORT BlendEquation {
 public:
  constexpr explicit BlendEquation(unsigned int eq) : enabled(true), rgb(eq), alpha(eq) {}
  constexpr BlendEquation(unsigned int r, unsigned int a) : enabled(true), rgb(r), alpha(a) {}

  void Retrieve();
  void Apply() const;

  static const BlendEquation Add, Subtract, Min, Max;

  bool enabled;
  GLenum rgb;
  GLenum alpha;
};

// The blend factors, RGB and alpha, with the blend enable.
class KRV_GL_EXPORT BlendFunc {
 public:
  // Left unset, for Retrieve to fill.
  BlendFunc() {}
  constexpr BlendFunc(unsigned int src, unsigned int dst)
      : enabled(true), srcRGB(src), dstRGB(dst), srcAlpha(src), dstAlpha(dst) {}
  constexpr BlendFunc(unsigned int sRGB, unsigned int dRGB, unsigned int sAlpha, unsigned int dAlpha)
      : enabled(true), srcRGB(sRGB), dstRGB(dRGB), srcAlpha(sAlpha), dstAlpha(dAlpha) {}

  static void DisableBlend();

  void Retrieve();
  void Apply() const;

  static const BlendFunc Add, AlphaAdd, BlendOver, BlendUnder, InvBlend, Modulate, Replace, Invert, Mask,
      Premultiply;

  bool enabled;
  GLenum srcRGB;
  GLenum dstRGB;
  GLenum srcAlpha;
  GLenum dstAlpha;
};

// Sets the factors as one pair when RGB and alpha agree, else separately.
KRV_GL_EXPORT void SetBlendFactors(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha);

// The constant blend colour with the blend enable.
class KRV_GL_EXPORT BlendColor {
 public:
  constexpr explicit BlendColor(const Color& c) : color(c), enabled(true) {}

  void Retrieve();
  void Apply() const;

  Color color;
  bool enabled;
};

}  // namespace OGL_KRV6_AE
