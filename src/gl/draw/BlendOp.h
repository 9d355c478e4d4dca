#pragma once

#include "gl/Color.h"
#include "gl/GLExport.h"
#include "gl/state/BlendState.h"

namespace OGL_KRV6_AE {

// The fixed-function blending state in one value: factors, equations and blend colour, with
// named presets for the compositing operations. Applying any part enables GL_BLEND.
class KRV_GL_EXPORT BlendOp {
 public:
  // Left unset, for Retrieve to fill.
  BlendOp() : func(GL_ONE, GL_ZERO), equation(GL_FUNC_ADD), color(Color(1, 1, 1, 1)) {}
  constexpr BlendOp(unsigned int srcRGB, unsigned int dstRGB, unsigned int srcAlpha, unsigned int dstAlpha,
                    unsigned int rgbEquation, unsigned int alphaEquation, const Color& blendColor)
      : func(srcRGB, dstRGB, srcAlpha, dstAlpha), equation(rgbEquation, alphaEquation), color(blendColor) {}

  // Factors, then equations, then blend colour, each as one call when its two halves agree.
  void Apply() const;
  void Retrieve();

  static const BlendOp Default, Composite, Additive, Lighten, Screen, Max, Min, Darken, Subtractive, Multiply,
      Difference, Replace;

  BlendFunc func;
  BlendEquation equation;
  BlendColor color;
};

}  // namespace OGL_KRV6_AE
