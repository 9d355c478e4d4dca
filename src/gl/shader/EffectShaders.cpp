// The shared vertex shaders, the support shader and the four ready image programs.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/shader/EffectProgram.h"

namespace OGL_KRV6_AE {

// The #extension line must stay ahead of all declarations. rand() is 0 everywhere until "random"
// is set, since uniforms start at zero. blur() needs a radius above zero, as it divides by its
// fourth power; at radius 2 it reads 25 texels, weighted 1 on the axes, 0.9375 at (1, 1) and 0 at
// the corners. Texels under the threshold add no colour but still count in the sum, so they darken
// the result.
const char* const sSupportShaderSource = R"(#extension GL_ARB_texture_rectangle : enable
uniform vec2 random;

float luma(vec4 pixel) { return 0.30 * pixel.r + 0.59 * pixel.g + 0.11 * pixel.b; }

float saturation(vec4 pixel) {
  return max(max(pixel.r, pixel.g), pixel.b) - min(min(pixel.r, pixel.g), pixel.b);
}

float rand() { return fract(sin(dot(gl_TexCoord[0].st, random)) * 43758.5453); }

vec4 blur(sampler2DRect source, vec2 position, float threshold, float radius) {
  vec4 total = vec4(0.0);
  float sum = 0.0;
  float r4 = radius * radius * radius * radius;
  for (float y = -radius; y <= radius; y += 1.0) {
    for (float x = -radius; x <= radius; x += 1.0) {
      float weight = 1.0 - x * x * y * y / r4;
      vec4 s = texture2DRect(source, position + vec2(x, y));
      if (dot(s.rgb, vec3(0.299, 0.587, 0.114)) >= threshold) total += weight * s;
      sum += weight;
    }
  }
  return total / sum;
}
)";

// One object shared by every effect program. Another fragment shader linked with it must not
// define luma, saturation, rand or blur with the same parameters again, or linking fails.
GLSL::Shader sSupportShader(GL_FRAGMENT_SHADER, sSupportShaderSource);

// Writes no texture coordinates, so a fragment shader that reads gl_TexCoord, as rand() does,
// needs sMultiTexture or the fixed vertex stage instead.
GLSL::Shader EffectProgram::sVertexShader(GL_VERTEX_SHADER, R"(
void main() { gl_Position = ftransform(); }
)");

// The texture matrices can turn the 0 to 1 coordinates of DrawRegion into the pixels that
// rectangle samplers expect: a scale of (640, 360) maps (1, 1) to (640, 360).
GLSL::Shader EffectProgram::sMultiTexture(GL_VERTEX_SHADER, R"(
void main() {
  gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
  gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;
  gl_TexCoord[2] = gl_TextureMatrix[2] * gl_MultiTexCoord2;
  gl_TexCoord[3] = gl_TextureMatrix[3] * gl_MultiTexCoord3;
  gl_Position = ftransform();
}
)");

// A pixel exactly at the threshold is kept; a darker one loses its alpha as well as its colour.
GLSL::Shader sThresholdShader(GL_FRAGMENT_SHADER, R"(#extension GL_ARB_texture_rectangle : enable
uniform sampler2DRect threshold_source;
uniform float threshold_luma;
void main() {
  vec4 s = texture2DRect(threshold_source, gl_TexCoord[0].st);
  if (0.299 * s.r + 0.587 * s.g + 0.114 * s.b < threshold_luma)
    gl_FragColor = vec4(0.0);
  else
    gl_FragColor = s;
}
)");

// One blur pass along an axis: the centre and pairs of linear-filtered samples at 1.5, 3.5 ...
// pixels, weighted 1 - offset^2 / radius^2 and clamped to the image.
#define KRV_BLUR_PASS(axis, minus, plus)                                                        \
  "#extension GL_ARB_texture_rectangle : enable\n"                                              \
  "uniform sampler2DRect blur_source;\n"                                                        \
  "uniform vec2 blur_size;\n"                                                                   \
  "uniform float blur_radius;\n"                                                                \
  "void main() {\n"                                                                             \
  "  vec2 centre = gl_TexCoord[0].st;\n"                                                        \
  "  float limit = blur_size." axis " - 1.0;\n"                                                 \
  "  float denom = 1.0 / (blur_radius * blur_radius);\n"                                        \
  "  vec4 result = texture2DRect(blur_source, centre);\n"                                       \
  "  float sum = 1.0;\n"                                                                        \
  "  for (float offset = 1.5; offset <= blur_radius; offset += 2.0) {\n"                        \
  "    float w = 1.0 - offset * offset * denom;\n"                                              \
  "    result += w * texture2DRect(blur_source, " minus ");\n"                                  \
  "    result += w * texture2DRect(blur_source, " plus ");\n"                                   \
  "    sum += 2.0 * w;\n"                                                                       \
  "  }\n"                                                                                       \
  "  gl_FragColor = clamp(result / sum, 0.0, 1.0);\n"                                           \
  "}\n"

// An offset of 1.5 from a pixel centre falls midway between the neighbours at 1 and 2, so one
// linear fetch averages both. At radius 4 the offsets 1.5 and 3.5 weigh about 0.859 and 0.234, and
// the sum is 3.1875. Below radius 1.5 the loop does not run and the centre pixel is returned.
GLSL::Shader sHorizBlurShader(GL_FRAGMENT_SHADER,
                              KRV_BLUR_PASS("x", "vec2(clamp(centre.x - offset, 0.0, limit), centre.y)",
                                            "vec2(clamp(centre.x + offset, 0.0, limit), centre.y)"));
// Run on the output of the horizontal pass, this completes a two-dimensional blur at a cost that
// grows with the radius rather than with its square.
GLSL::Shader sVertBlurShader(GL_FRAGMENT_SHADER,
                             KRV_BLUR_PASS("y", "vec2(centre.x, clamp(centre.y - offset, 0.0, limit))",
                                           "vec2(centre.x, clamp(centre.y + offset, 0.0, limit))"));

// Both textures are read at the same pixel coordinate, so they must match in size and placement.
// The blurred colour is weighted by its own alpha times the intensity and added to the source; an
// intensity of 0 leaves the clamped source.
GLSL::Shader sGlowShader(GL_FRAGMENT_SHADER, R"(#extension GL_ARB_texture_rectangle : enable
uniform sampler2DRect glow_source;
uniform sampler2DRect glow_blurred;
uniform float glow_intensity;
void main() {
  vec4 o = texture2DRect(glow_source, gl_TexCoord[0].st);
  vec4 b = texture2DRect(glow_blurred, gl_TexCoord[0].st);
  float k = b.a * glow_intensity;
  gl_FragColor = clamp(vec4(b.rgb * k + o.rgb, k + o.a), 0.0, 1.0);
}
)");

// The constructors only store the shader addresses; attaching waits for the first Apply. No vertex
// shader is listed, so the fixed vertex stage supplies gl_TexCoord[0] through the texture matrix.
EffectProgram EffectProgram::sThreshold(&sThresholdShader);
EffectProgram EffectProgram::sHorizBlur(&sHorizBlurShader);
EffectProgram EffectProgram::sVertBlur(&sVertBlurShader);
EffectProgram EffectProgram::sGlow(&sGlowShader);

}  // namespace OGL_KRV6_AE
