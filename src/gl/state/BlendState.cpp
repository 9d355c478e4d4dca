/*
 * Holds blending and alpha-test settings as plain values: Retrieve copies them from GL and Apply
 * writes them back, so a caller can save, change and restore them. Equation, factors and constant
 * colour each carry their own copy of the one GL_BLEND switch, so whichever is applied last
 * decides whether blending is on.
 */
#include "gl/state/BlendState.h"

#include <GL/glext.h>

#include "gl/draw/Hardware.h"
#include "gl/runtime/GLEntryPoints.h"
#include "gl/state/GLQuery.h"

namespace OGL_KRV6_AE {

using glquery::GetEnum;
using glquery::IsEnabled;
using glquery::SetEnabled;

// The constructor derives enabled from the function, so GL_ALWAYS means that Apply turns the test
// off. Constant initialisation makes these usable from static constructors in other files.
constinit const AlphaFunc AlphaFunc::Default(GL_ALWAYS, 0.0f);
constinit const AlphaFunc AlphaFunc::Always(GL_ALWAYS, 0.0f);

bool AlphaFunc::IsSupported() {
  // The first answer is kept, so the first call needs a current context.
  static const bool supported = GetCard().find("ATI") == std::string::npos;
  return supported;
}

void AlphaFunc::Retrieve() {
  // The fields keep their earlier values in this case.
  if (!IsSupported()) return;
  enabled = IsEnabled(GL_ALPHA_TEST);
  func = GetEnum(GL_ALPHA_TEST_FUNC);
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
}

void AlphaFunc::Apply() const {
  if (!IsSupported()) return;
  glAlphaFunc(func, ref);
  SetEnabled(GL_ALPHA_TEST, enabled);
}

constinit const BlendEquation BlendEquation::Add(GL_FUNC_ADD);
constinit const BlendEquation BlendEquation::Subtract(GL_FUNC_SUBTRACT);
// GL ignores the blend factors for GL_MIN and GL_MAX.
constinit const BlendEquation BlendEquation::Min(GL_MIN);
constinit const BlendEquation BlendEquation::Max(GL_MAX);

void BlendEquation::Retrieve() {
  enabled = IsEnabled(GL_BLEND);
  // This enum has the same value as GL_BLEND_EQUATION_RGB, so it gives the RGB half.
  rgb = GetEnum(GL_BLEND_EQUATION);
  alpha = GetEnum(GL_BLEND_EQUATION_ALPHA);
}

void BlendEquation::Apply() const {
  if (rgb == alpha)
    glBlendEquation(rgb);
  else
    glentry::BlendEquationSeparate(rgb, alpha);
  SetEnabled(GL_BLEND, enabled);
}

constinit const BlendFunc BlendFunc::Add(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
constinit const BlendFunc BlendFunc::AlphaAdd(GL_SRC_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ONE);
// Alpha accumulates: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
constinit const BlendFunc BlendFunc::BlendOver(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
// The source fills only the share that the destination's alpha leaves open.
constinit const BlendFunc BlendFunc::BlendUnder(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
constinit const BlendFunc BlendFunc::InvBlend(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA);
constinit const BlendFunc BlendFunc::Modulate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_SRC_COLOR);
constinit const BlendFunc BlendFunc::Replace(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
// Gives source times (1 - source): 0.25 becomes 0.1875, not 0.75.
constinit const BlendFunc BlendFunc::Invert(GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE_MINUS_SRC_COLOR, GL_ZERO);
// Keeps the colour and scales the alpha: 0.8 under a source alpha of 0.5 becomes 0.4.
constinit const BlendFunc BlendFunc::Mask(GL_ZERO, GL_ONE, GL_ZERO, GL_SRC_ALPHA);
constinit const BlendFunc BlendFunc::Premultiply(GL_SRC_ALPHA, GL_ZERO, GL_ONE, GL_ZERO);

// The factors stay set in GL.
void BlendFunc::DisableBlend() { glDisable(GL_BLEND); }

void BlendFunc::Retrieve() {
  enabled = IsEnabled(GL_BLEND);
  srcRGB = GetEnum(GL_BLEND_SRC_RGB);
  dstRGB = GetEnum(GL_BLEND_DST_RGB);
  srcAlpha = GetEnum(GL_BLEND_SRC_ALPHA);
  dstAlpha = GetEnum(GL_BLEND_DST_ALPHA);
}

void SetBlendFactors(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha) {
  if (srcRGB == srcAlpha && dstRGB == dstAlpha)
    glBlendFunc(srcRGB, dstRGB);
  else
    glentry::BlendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
}

void BlendFunc::Apply() const {
  SetBlendFactors(srcRGB, dstRGB, srcAlpha, dstAlpha);
  SetEnabled(GL_BLEND, enabled);
}

void BlendColor::Retrieve() {
  enabled = IsEnabled(GL_BLEND);
  // GL writes four floats starting at r, so r, g, b and a must lie together in that order.
  glGetFloatv(GL_BLEND_COLOR, &color.r);
}

void BlendColor::Apply() const {
  glBlendColor(color.r, color.g, color.b, color.a);
  SetEnabled(GL_BLEND, enabled);
}

}  // namespace OGL_KRV6_AE
