// The conversion and processing shaders of the conversion programs.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/shader/Conversion.h"

namespace OGL_KRV6_AE {

namespace {
// process() is only declared here; its body comes from the processing shader linked into the same
// program, so a conversion shader cannot link alone. Rectangle samplers take coordinates in
// pixels, not 0 to 1.
#define KRV_CONVERSION_HEAD \
  "#extension GL_ARB_texture_rectangle : enable\n" \
  "uniform sampler2DRect texture;\n" \
  "uniform float scale;\n" \
  "vec4 process(vec4 fragment);\n" \
  "void main() {\n" \
  "  vec4 t = texture2DRect(texture, gl_TexCoord[0].st);\n"

// Uploads: the texel reordered, scaled, processed; alpha clamped.
#define KRV_FROM(order) \
  KRV_CONVERSION_HEAD \
  "  vec4 p = process(t." order " * scale);\n" \
  "  p.a = clamp(p.a, 0.0, 1.0);\n" \
  "  gl_FragColor = p;\n" \
  "}\n"

// Read-backs: processed, scaled, clamped to the scale below 1 (else alpha to 1), reordered.
#define KRV_TO(order) \
  KRV_CONVERSION_HEAD \
  "  vec4 p = process(t) * scale;\n" \
  "  if (scale < 1.0) p = clamp(p, 0.0, scale);\n" \
  "  else p.a = clamp(p.a, 0.0, 1.0);\n" \
  "  gl_FragColor = p" order ";\n" \
  "}\n"

// luma() is defined in the support shader, which EffectProgram::Apply attaches to every program.
#define KRV_PROCESS(body) "float luma(vec4 pixel);\nvec4 process(vec4 f) {\n" body "}\n"
}  // namespace

// ARGB bytes read as RGBA put alpha in r, red in g, green in b and blue in a, so "gbar" restores
// r, g, b, a.
GLSL::Shader Conversion::sFromARGB(GL_FRAGMENT_SHADER, KRV_FROM("gbar"));
GLSL::Shader Conversion::sFromBGRA(GL_FRAGMENT_SHADER, KRV_FROM("bgra"));
// The inverse order: alpha goes out in the first channel. With scale 0.5 every channel is clamped
// to 0..0.5; with scale 1 the colour may pass 1 and only alpha is clamped.
GLSL::Shader Conversion::sToARGB(GL_FRAGMENT_SHADER, KRV_TO(".argb"));
GLSL::Shader Conversion::sToBGRA(GL_FRAGMENT_SHADER, KRV_TO(".bgra"));
GLSL::Shader Conversion::sNoSwizzle(GL_FRAGMENT_SHADER, KRV_TO(""));

GLSL::Shader Conversion::sNoProcess(GL_FRAGMENT_SHADER, KRV_PROCESS("  return f;\n"));
GLSL::Shader Conversion::sPremultiply(GL_FRAGMENT_SHADER, KRV_PROCESS(
    "  float a = clamp(f.a, 0.0, 1.0);\n"
    "  return vec4(f.rgb * a, a);\n"));
// At an alpha of 1/1024 or less the colour passes undivided, which avoids a division by zero and
// huge values from rounding noise.
GLSL::Shader Conversion::sUnpremultiply(GL_FRAGMENT_SHADER, KRV_PROCESS(
    "  float a = clamp(f.a, 0.0, 1.0);\n"
    "  if (a > 1.0 / 1024.0) return vec4(f.rgb / a, a);\n"
    "  return vec4(f.rgb, a);\n"));
GLSL::Shader Conversion::sInvertColor(GL_FRAGMENT_SHADER, KRV_PROCESS("  return vec4(1.0 - f.rgb, f.a);\n"));
GLSL::Shader Conversion::sCopyAlpha(GL_FRAGMENT_SHADER, KRV_PROCESS("  return vec4(1.0, 1.0, 1.0, f.a);\n"));
GLSL::Shader Conversion::sCopyLuma(GL_FRAGMENT_SHADER, KRV_PROCESS("  return vec4(1.0, 1.0, 1.0, luma(f));\n"));
GLSL::Shader Conversion::sCopyInvAlpha(GL_FRAGMENT_SHADER, KRV_PROCESS("  return vec4(1.0, 1.0, 1.0, 1.0 - f.a);\n"));
GLSL::Shader Conversion::sCopyInvLuma(GL_FRAGMENT_SHADER,
                                      KRV_PROCESS("  return vec4(1.0, 1.0, 1.0, 1.0 - luma(f));\n"));
GLSL::Shader Conversion::sCopyLumaSaveColor(GL_FRAGMENT_SHADER, KRV_PROCESS("  return vec4(f.rgb, luma(f));\n"));
// The alpha in all four channels is white already multiplied by that alpha.
GLSL::Shader Conversion::sCopyAlphaPremult(GL_FRAGMENT_SHADER, KRV_PROCESS("  return vec4(f.a);\n"));
GLSL::Shader Conversion::sCopyLumaPremult(GL_FRAGMENT_SHADER, KRV_PROCESS("  return vec4(luma(f) * f.a);\n"));
GLSL::Shader Conversion::sCopyInvLumaPremult(GL_FRAGMENT_SHADER,
                                             KRV_PROCESS("  return vec4((1.0 - luma(f)) * f.a);\n"));
GLSL::Shader Conversion::sCopyLumaSaveColorPremult(GL_FRAGMENT_SHADER, KRV_PROCESS(
    "  float a = luma(f) * f.a;\n"
    "  return vec4(f.rgb * a, a);\n"));
// The largest channel becomes the alpha and the colour is divided by it, so colour times alpha
// gives the input colour back: (0.2, 0.4, 0.1, 0) becomes (0.5, 1, 0.25, 0.4). Without a positive
// channel the input is returned, as there is nothing to divide by.
GLSL::Shader Conversion::sAdditiveColor(GL_FRAGMENT_SHADER, KRV_PROCESS(
    "  float m = max(max(f.r, f.g), max(f.b, f.a));\n"
    "  if (m > 0.0) return vec4(f.rgb / m, m);\n"
    "  return f;\n"));

}  // namespace OGL_KRV6_AE
