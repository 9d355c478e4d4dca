// The two driver pieces and the pieces of the apply modes.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/shader/ApplyMode.h"

namespace OGL_KRV6_AE {

namespace {

// What every mode piece may call from the support shader.
#define KRV_MODE_PIECE(body)                 \
  "float luma(vec4 pixel);\n"                \
  "float saturation(vec4 pixel);\n"          \
  "float rand();\n" body

// Leaves main open for each driver to finish. apply is only declared here; the mode's piece
// supplies the body when the program is linked. Rectangle textures are sampled in texels, not in 0
// to 1.
#define KRV_DRIVER_HEAD                                       \
  "#extension GL_ARB_texture_rectangle : enable\n"            \
  "uniform sampler2DRect front;\n"                            \
  "uniform sampler2DRect back;\n"                             \
  "uniform float apply_mix;\n"                                \
  "vec4 apply(vec4 fg, vec4 bg);\n"                           \
  "void main() {\n"                                           \
  "  vec4 fg = texture2DRect(front, gl_TexCoord[0].st);\n"    \
  "  vec4 bg = texture2DRect(back, gl_TexCoord[1].st);\n"

// Shared by the modes that return the front as it is. At full mix under the standard driver, the
// premultiplication and the final division cancel out, so an opaque or half-transparent front
// appears with its own colour.
const char* const kFront = KRV_MODE_PIECE("vec4 apply(vec4 fg, vec4 bg) { return fg; }\n");

// Aover of the modes that keep the over alpha.
#define KRV_AOVER "fg.a + bg.a * (1.0 - fg.a)"

}  // namespace

GLSL::Shader ApplyMode::sMainFragment(GL_FRAGMENT_SHADER, KRV_DRIVER_HEAD
                                      "  fg.rgb *= fg.a;\n"
                                      "  bg.rgb *= bg.a;\n"
                                      "  vec4 og = clamp(fg + bg, 0.0, 1.0);\n"
                                      "  vec4 o = og + (apply(fg, bg) - og) * apply_mix;\n"
                                      "  o = clamp(o, 0.0, 1.0);\n"
                                      "  if (o.a > 0.0) o.rgb /= o.a;\n"
                                      "  gl_FragColor = o;\n"
                                      "}\n");

// Takes the front's alpha from its brightest channel, ignoring the stored one, and does not
// premultiply the front. The back is dimmed by what the front emits: a front of (0.5, 0.25, 0)
// turns an opaque white back into (0.5, 0.75, 1) before apply sees it. Mix 0 shows this dimmed
// back. A black front skips the whole block and is written out with alpha 0.
GLSL::Shader ApplyMode::sMainLight(GL_FRAGMENT_SHADER, KRV_DRIVER_HEAD
                                   "  fg.a = max(max(fg.r, fg.g), fg.b);\n"
                                   "  if (fg.a > 0.0) {\n"
                                   "    fg = clamp(fg, 0.0, 1.0);\n"
                                   "    bg.rgb *= bg.a;\n"
                                   "    bg.rgb *= (1.0 - fg.rgb);\n"
                                   "    fg = clamp(apply(fg, bg), 0.0, 1.0);\n"
                                   "    fg = bg + (fg - bg) * apply_mix;\n"
                                   "    if (fg.a > 0.0) fg.rgb /= fg.a;\n"
                                   "  }\n"
                                   "  gl_FragColor = fg;\n"
                                   "}\n");

// Full mix gives transparent black; a smaller mix fades the driver's clamped sum.
ApplyMode ApplyMode::sNone(KRV_MODE_PIECE("vec4 apply(vec4 fg, vec4 bg) { return vec4(0.0); }\n"));
ApplyMode ApplyMode::sCopy(kFront);
ApplyMode ApplyMode::sFront(kFront);
ApplyMode ApplyMode::sBack(KRV_MODE_PIECE("vec4 apply(vec4 fg, vec4 bg) { return bg; }\n"));
// The counterpart of sOver with the roles swapped: an opaque back hides the front. The summed
// alpha may pass 1 and is clamped by the driver.
ApplyMode ApplyMode::sUnder(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(bg.rgb * bg.a + fg.rgb * (1.0 - bg.a), fg.a + bg.a);\n"
    "}\n"));

// An opaque front hides the back. Alphas of 1 and 0.5 add up to 1.5, which the driver clamps to 1.
ApplyMode ApplyMode::sOver(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(fg.rgb * fg.a + bg.rgb * (1.0 - fg.a), fg.a + bg.a);\n"
    "}\n"));
// The maximum is taken per channel, so the result can combine channels of both pixels. Alphas of
// 0.5 and 0.5 give 0.75, and the formula stays within 1 without clamping.
ApplyMode ApplyMode::sLighten(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(max(fg.rgb, bg.rgb), " KRV_AOVER "); }\n"));
ApplyMode ApplyMode::sDarken(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(min(fg.rgb, bg.rgb), " KRV_AOVER "); }\n"));
// Alpha is multiplied as well, so at full mix the result is transparent wherever either input is.
ApplyMode ApplyMode::sMultiply(KRV_MODE_PIECE("vec4 apply(vec4 fg, vec4 bg) { return fg * bg; }\n"));
// Applied to all four channels: 0.5 and 0.5 give 0.75, and alpha comes out as in KRV_AOVER.
ApplyMode ApplyMode::sScreen(KRV_MODE_PIECE("vec4 apply(vec4 fg, vec4 bg) { return fg + bg * (1.0 - fg); }\n"));
ApplyMode ApplyMode::sDifference(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(abs(fg.rgb - bg.rgb), " KRV_AOVER "); }\n"));
// Picks one whole pixel, alpha included, instead of comparing channels; equal luma takes the back,
// here and in sDarker.
ApplyMode ApplyMode::sLighter(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return luma(fg) > luma(bg) ? fg : bg; }\n"));
ApplyMode ApplyMode::sDarker(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return luma(fg) < luma(bg) ? fg : bg; }\n"));
// Two channels of 0.5 already reach 1; anything above is cut by the driver. Alpha is the front's
// alone.
ApplyMode ApplyMode::sScaleMultiply(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(fg.rgb * bg.rgb * 4.0, fg.a); }\n"));
// Stretches the screen result around 0.5: inputs of 0.5 screen to 0.75 and come out as 0.5. A
// screen value below 0.5 turns negative and is clamped to 0 by the driver.
ApplyMode ApplyMode::sScaleScreen(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(2.0 * (fg.rgb + bg.rgb * (1.0 - fg.rgb)) - 1.0, fg.a);\n"
    "}\n"));
// A difference of 0.1 shows as 0.2, and from 0.5 on the channel is full.
ApplyMode ApplyMode::sExpandDifference(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(abs(fg.rgb - bg.rgb) * 2.0, " KRV_AOVER "); }\n"));
// With the factor 4 a channel is already full at a difference of 0.25.
ApplyMode ApplyMode::sExpandDifference2(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(abs(fg.rgb - bg.rgb) * 4.0, " KRV_AOVER "); }\n"));
// Under the standard driver the mix makes no visible difference, as the start of its blend is this
// same sum, clamped.
ApplyMode ApplyMode::sAdd(KRV_MODE_PIECE("vec4 apply(vec4 fg, vec4 bg) { return fg + bg; }\n"));
// Back minus front; where the front is brighter the negative value is clamped to 0 by the driver.
ApplyMode ApplyMode::sSubtract(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(bg.rgb - fg.rgb, fg.a); }\n"));
// The front selects the branch. Both branches give b at f = 0.5, so there is no step: with b =
// 0.5, f = 0.25 gives 0.25 and f = 0.75 gives 0.75.
ApplyMode ApplyMode::sOverlay(KRV_MODE_PIECE(
    "float overlay(float f, float b) { return f < 0.5 ? b * f * 2.0 : 2.0 * (f + b * (1.0 - f)) - 1.0; }\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(overlay(fg.r, bg.r), overlay(fg.g, bg.g), overlay(fg.b, bg.b), " KRV_AOVER ");\n"
    "}\n"));
// A back of 0.5 leaves the front unchanged, and so does a front of 0 or 1. A front of 0.5 under a
// back of 1 rises to 0.75.
ApplyMode ApplyMode::sSoftLight(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(fg.rgb + (bg.rgb - 0.5) * (1.0 - fg.rgb) * fg.rgb * 2.0, " KRV_AOVER ");\n"
    "}\n"));
// m is the product and s the screen of both channels. A back above 0.5 pulls the front towards s,
// one below towards m, with a weight of at most 0.25: f = 0.5 and b = 1 give 0.625.
ApplyMode ApplyMode::sHardLight(KRV_MODE_PIECE(
    "float hard(float f, float b) {\n"
    "  float m = f * b;\n"
    "  float s = f + b - m;\n"
    "  return b > 0.5 ? f + (s - f) * (b - 0.5) * 0.5 : f + (m - f) * (0.5 - b) * 0.5;\n"
    "}\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(hard(fg.r, bg.r), hard(fg.g, bg.g), hard(fg.b, bg.b), " KRV_AOVER ");\n"
    "}\n"));
// Scales the back's offsets from its luma to the front's saturation and places them on the front's
// luma. When the scale grows, it is capped so that no raised channel passes 1: with fl = 0.6 and
// an offset of 0.2, a scale of 3 is cut to 0.4 / 0.2 = 2. One scale for all channels keeps their
// proportions. The bs test keeps a grey back out of the division.
ApplyMode ApplyMode::sHue(KRV_MODE_PIECE(
    "float MaxSatRatio(float l, float d) { return d > 0.0 ? (1.0 - l) / d : -l / d; }\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  float bl = luma(bg);\n"
    "  float fl = luma(fg);\n"
    "  float fs = saturation(fg);\n"
    "  float bs = saturation(bg);\n"
    "  vec4 bd = bg - bl;\n"
    "  if (bs > 0.0) {\n"
    "    float k = fs / bs;\n"
    "    if (k > 1.0) {\n"
    "      if (bd.r > 0.0) k = min(k, MaxSatRatio(fl, bd.r));\n"
    "      if (bd.g > 0.0) k = min(k, MaxSatRatio(fl, bd.g));\n"
    "      if (bd.b > 0.0) k = min(k, MaxSatRatio(fl, bd.b));\n"
    "    }\n"
    "    bd = bd * k;\n"
    "    vec4 result = bd + (fl - luma(bd));\n"
    "    result.a = fg.a + bg.a;\n"
    "    return result;\n"
    "  }\n"
    "  return vec4(fl, fl, fl, 0.0);\n"
    "}\n"));
// The reverse of sHue: the front's offsets are kept and scaled to the back's saturation, with the
// same cap. A grey front has no offsets to scale and keeps its colour, which also avoids dividing
// by fs = 0.
ApplyMode ApplyMode::sSaturation(KRV_MODE_PIECE(
    "float MaxSatRatio(float l, float d) { return d > 0.0 ? (1.0 - l) / d : -l / d; }\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  float fl = luma(fg);\n"
    "  vec4 fd = fg - fl;\n"
    "  float fs = saturation(fg);\n"
    "  vec4 result = fg;\n"
    "  if (fs > 0.0) {\n"
    "    float k = saturation(bg) / fs;\n"
    "    if (k > 1.0) {\n"
    "      if (fd.r > 0.0) k = min(k, MaxSatRatio(fl, fd.r));\n"
    "      if (fd.g > 0.0) k = min(k, MaxSatRatio(fl, fd.g));\n"
    "      if (fd.b > 0.0) k = min(k, MaxSatRatio(fl, fd.b));\n"
    "    }\n"
    "    vec4 d = fd * k;\n"
    "    result = (fl - luma(d)) + d;\n"
    "  }\n"
    "  result.a = fg.a + bg.a;\n"
    "  return clamp(result, 0.0, 1.0);\n"
    "}\n"));
// Puts the back's offsets on the front's luma. ClipFactor is the share of an offset that still
// fits into 0 to 1: l = 0.8 and d = 0.4 would reach 1.2, so it answers 0.2 / 0.4 = 0.5. The
// smallest share is applied to all channels, as clipping each separately would shift the hue.
ApplyMode ApplyMode::sColor(KRV_MODE_PIECE(
    "float ClipFactor(float l, float d) {\n"
    "  if (l + d > 1.0) return (1.0 - l) / d;\n"
    "  if (l + d < 0.0) return -l / d;\n"
    "  return 1.0;\n"
    "}\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  float bl = luma(bg);\n"
    "  float fl = luma(fg);\n"
    "  vec4 bd = bg - bl;\n"
    "  float c = min(min(ClipFactor(fl, bd.r), ClipFactor(fl, bd.g)), ClipFactor(fl, bd.b));\n"
    "  if (c < 1.0) bd = bd * c;\n"
    "  vec4 result = bd + (fl - luma(bd));\n"
    "  result.a = fg.a + bg.a;\n"
    "  return result;\n"
    "}\n"));
// Scales the back's colour to the front's luma: fl = 0.6 over bl = 0.3 doubles each channel, and
// one of 0.7 stops at 1. A black back has no colour to scale, so the front's luma is shown as grey
// with the front's alpha.
ApplyMode ApplyMode::sLuminosity(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  float fl = luma(fg);\n"
    "  if (fl <= 0.0) return vec4(0.0);\n"
    "  float bl = luma(bg);\n"
    "  if (bl > 0.0) {\n"
    "    vec4 result = clamp(bg * fl / bl, 0.0, 1.0);\n"
    "    result.a = bg.a;\n"
    "    return result;\n"
    "  }\n"
    "  float l = clamp(fl, 0.0, 1.0);\n"
    "  return vec4(l, l, l, fg.a);\n"
    "}\n"));
// The front acts through its alpha only: back alpha 0.75 less front alpha 0.25 leaves 0.5.
ApplyMode ApplyMode::sTransparency(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(bg.rgb, max(0.0, bg.a - fg.a)); }\n"));
ApplyMode ApplyMode::sOpacity(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) { return vec4(bg.rgb, min(1.0, bg.a + fg.a)); }\n"));
// Per channel, the value closer to 0.5 wins: f = 0.9 and b = 0.3 lie 0.4 and 0.2 away, so b is
// taken. A tie keeps the front, and alpha is the back's.
ApplyMode ApplyMode::sMoreGray(KRV_MODE_PIECE(
    "float nearer(float f, float b) { return abs(0.5 - b) < abs(0.5 - f) ? b : f; }\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(nearer(fg.r, bg.r), nearer(fg.g, bg.g), nearer(fg.b, bg.b), bg.a);\n"
    "}\n"));
// The same comparison turned round: the value farther from 0.5 wins, and a tie again keeps the
// front.
ApplyMode ApplyMode::sLeastGray(KRV_MODE_PIECE(
    "float farther(float f, float b) { return abs(0.5 - b) > abs(0.5 - f) ? b : f; }\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(farther(fg.r, bg.r), farther(fg.g, bg.g), farther(fg.b, bg.b), bg.a);\n"
    "}\n"));

namespace {
// Front minus back per channel, stopped at 0, the opposite direction to sSubtract. Two modes are
// built from this one text, so a change here alters both.
const char* const kReverseSubtract = KRV_MODE_PIECE(
    "float above(float f, float b) { return f >= b ? f - b : 0.0; }\n"
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  return vec4(above(fg.r, bg.r), above(fg.g, bg.g), above(fg.b, bg.b), clamp(fg.a + bg.a, 0.0, 1.0));\n"
    "}\n");
}  // namespace

ApplyMode ApplyMode::sReverseSubtract(kReverseSubtract);
// Modes given the same piece still have a program of their own, and each fixes its driver at its
// own first draw.
ApplyMode ApplyMode::sClippedSubtract(kFront);
ApplyMode ApplyMode::sLessGray(kFront);
ApplyMode ApplyMode::sMostGray(kFront);
ApplyMode ApplyMode::sBoostExponential1(kFront);
ApplyMode ApplyMode::sBoostExponential2(kFront);
ApplyMode ApplyMode::sBoostEqualPowerPositive(kFront);
ApplyMode ApplyMode::sBoostEqualPowerNegative(kFront);
ApplyMode ApplyMode::sBoostEqualPowerBias1(kFront);
ApplyMode ApplyMode::s5050Mix(kFront);
ApplyMode ApplyMode::sDissolve(kFront);
ApplyMode ApplyMode::sDancingDissolve(kFront);
ApplyMode ApplyMode::sAlphaMask(kFront);
ApplyMode ApplyMode::sLumaMask(kFront);
ApplyMode ApplyMode::sInverseAlphaMask(kFront);
ApplyMode ApplyMode::sInverseLumaMask(kFront);
ApplyMode ApplyMode::sAddAlpha(kFront);
ApplyMode ApplyMode::sAddPremultiplied(kFront);
ApplyMode ApplyMode::sReverseSubtractBasic(kReverseSubtract);
ApplyMode ApplyMode::sBitwiseAND(kFront);
ApplyMode ApplyMode::sBitwiseOR(kFront);
ApplyMode ApplyMode::sBitwiseXOR(kFront);
// The draw for each pixel decides between the over blend and the bare front. For r from 0 to 1, a
// back of alpha 0.25 is blended in only when r is at least 0.7501, and a fully transparent back
// never is, as even r = 1 stays below 1.0001.
ApplyMode ApplyMode::sSoftDissolve(KRV_MODE_PIECE(
    "vec4 apply(vec4 fg, vec4 bg) {\n"
    "  float r = rand();\n"
    "  return bg.a + r >= 1.0001 ? fg * fg.a + bg * (1.0 - fg.a) : fg;\n"
    "}\n"));
ApplyMode ApplyMode::sDancingSoftDissolve(kFront);

}  // namespace OGL_KRV6_AE
