/*
 * Holds the blending presets as constants and applies or reads back their three parts together.
 * The presets are built at compile time, so static initialisers elsewhere can use them in any
 * order.
 */
#include "gl/draw/BlendOp.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace OGL_KRV6_AE {

namespace {
// A constant of its own, since Color::White is only declared in its header and cannot enter
// constant initialisation.
constexpr Color kWhite(1, 1, 1, 1);
}

// Source alpha is weighted by itself too: 0.5 over 0 leaves 0.25, where Composite leaves 0.5.
constinit const BlendOp BlendOp::Default(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                         GL_FUNC_ADD, GL_FUNC_ADD, kWhite);
constinit const BlendOp BlendOp::Composite(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD,
                                           GL_FUNC_ADD, kWhite);
constinit const BlendOp BlendOp::Additive(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, GL_FUNC_ADD,
                                          kWhite);
// GL_MAX ignores the RGB factors; the alpha half still uses its own.
constinit const BlendOp BlendOp::Lighten(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MAX, GL_FUNC_ADD, kWhite);
// s + d * (1 - s): 0.5 on 0.5 gives 0.75.
constinit const BlendOp BlendOp::Screen(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD,
                                        GL_FUNC_ADD, kWhite);
constinit const BlendOp BlendOp::Max(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MAX, GL_FUNC_ADD, kWhite);
constinit const BlendOp BlendOp::Min(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MIN, GL_FUNC_ADD, kWhite);
constinit const BlendOp BlendOp::Darken(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MIN, GL_FUNC_ADD, kWhite);
// Destination minus source: 0.75 less 0.5 leaves 0.25.
constinit const BlendOp BlendOp::Subtractive(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT,
                                             GL_FUNC_ADD, kWhite);
// The source term is zero and the destination is scaled by the source: 0.5 on 0.5 gives 0.25.
constinit const BlendOp BlendOp::Multiply(GL_ZERO, GL_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD,
                                          GL_FUNC_ADD, kWhite);
constinit const BlendOp BlendOp::Difference(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT,
                                            GL_FUNC_ADD, kWhite);
constinit const BlendOp BlendOp::Replace(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO, GL_FUNC_ADD, GL_FUNC_ADD, kWhite);

void BlendOp::Apply() const {
  func.Apply();
  equation.Apply();
  color.Apply();
}

// Overwrites all three parts, so it needs an object of the caller's own; the presets are const.
void BlendOp::Retrieve() {
  func.Retrieve();
  equation.Retrieve();
  color.Retrieve();
}

}  // namespace OGL_KRV6_AE
