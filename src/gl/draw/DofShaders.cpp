// The depth-of-field shaders and programs.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/draw/DofPrograms.h"

namespace OGL_KRV6_AE {

namespace {

// How much of a pixel at offset o (pixels) a disc of radius R covers: whole inside R - 0.5,
// none beyond R + 0.5, an anti-aliased edge between.
#define KRV_DOF_COVERAGE                                          \
  "float dof_coverage(vec2 o, float R) {\n"                      \
  "  float d2 = dot(o, o);\n"                                     \
  "  float inner = (R - 0.5) * (R - 0.5);\n"                      \
  "  float outer = (R + 0.5) * (R + 0.5);\n"                      \
  "  if (d2 <= inner) return 1.0;\n"                              \
  "  if (d2 > outer) return 0.0;\n"                               \
  "  float e = max(abs(o.x), abs(o.y)) * R / sqrt(d2);\n"         \
  "  return fract(e + 0.5);\n"                                    \
  "}\n"

}  // namespace

// Passes on no texture coordinates or colours, so the quad only decides which pixels run the
// fragment shader.
GLSL::Shader sDOFVertexShader(GL_VERTEX_SHADER, R"(
void main() { gl_Position = ftransform(); }
)");

// The radius is half of what MappedCircleOfConfusion gives, so this mapping and DofMath.h, from
// which the C++ side sizes its boxes, must change together. At the focus coc is 1 and the radius
// 0.375. The radius is stored divided by dofFar and multiplied back in the gathers, so both passes
// need the same dofFar.
GLSL::Shader sDOFDistanceShader(GL_FRAGMENT_SHADER, R"(#extension GL_ARB_texture_rectangle : enable
uniform sampler2DRect depth_source;
uniform float dofNear;
uniform float dofFar;
uniform float dofFocus;
uniform float dofAperture;
float compute_area(float radius);
void main() {
  float z = texture2DRect(depth_source, gl_FragCoord.xy).r;
  if (z > 0.0 && z < 1.0) {
    float d = 2.0 * dofNear * dofFar / (dofFar + dofNear - (2.0 * z - 1.0) * (dofFar - dofNear));
    float coc = 1.0 + abs(d - dofFocus) * dofAperture / (d * 4.0);
    float radius = (smoothstep(-200.0, 200.0, coc) - 0.5) * 200.0 / 2.0;
    gl_FragColor = vec4(1.0 - z, radius / dofFar, 1.0 / compute_area(radius), 1.0);
    gl_FragDepth = 1.0 - z;
  } else {
    gl_FragColor = vec4(0.0);
    gl_FragDepth = 1.0;
  }
}
)");

// Sums the coverage along the stripe, doubling each step for its mirror image. For R = 2 on a
// horizontal axis, offset 1 counts fully, offset 2 gives fract(2 + 0.5) = 0.5, and the area is 1 +
// 2 + 1 = 4. The steps must match those of the stripe gather, or the weights no longer sum to one.
GLSL::Shader sDOFStripeAreaShader(GL_FRAGMENT_SHADER, "uniform vec2 axis;\n" KRV_DOF_COVERAGE R"(
float compute_area(float R) {
  vec2 stride = abs(axis) / max(abs(axis.x), abs(axis.y));
  int r = int(ceil(R));
  float sum = 1.0;
  for (int k = 1; k <= r; ++k) sum += 2.0 * dof_coverage(stride * float(k), R);
  return sum;
}
)");

// Visits one eighth of the disc: pixels between axis and diagonal count eight times, those on
// either line four times, the centre once. R = 1 gives 1 + 4 * 0.5 + 4 * 0.207, about 3.83.
GLSL::Shader sDOFCircleAreaShader(GL_FRAGMENT_SHADER, KRV_DOF_COVERAGE R"(
float compute_area(float R) {
  float sum = 1.0;
  int r = int(ceil(R + 0.5));
  for (int y = 1; y <= r; ++y) {
    for (int x = 1; x < y; ++x) sum += 8.0 * dof_coverage(vec2(float(x), float(y)), R);
    sum += 4.0 * dof_coverage(vec2(0.0, float(y)), R) + 4.0 * dof_coverage(vec2(float(y), float(y)), R);
  }
  return sum;
}
)");

// Walks outward from the centre in the order 0, +1, -1, +2, -2. A sample counts if its own disc
// reaches this pixel, weighted by coverage over area. Samples behind the nearest depth so far are
// added only while alpha is below 1, so the result depends on this order. The extension line
// precedes the coverage function because GLSL wants it before any other code.
GLSL::Shader sDOFStripeShader(GL_FRAGMENT_SHADER, "#extension GL_ARB_texture_rectangle : enable\n" KRV_DOF_COVERAGE R"(
uniform sampler2DRect color_source;
uniform sampler2DRect depth_source;
uniform float dofFar;
uniform float radius;
uniform vec2 axis;
void main() {
  vec2 stride = axis / max(abs(axis.x), abs(axis.y));
  int r = int(ceil(radius));
  vec4 colour = vec4(0.0);
  float depth = 1.0;
  for (int k = 0; k <= 2 * r; ++k) {
    float m = float((k + 1) / 2);
    vec2 o = stride * (k - 2 * (k / 2) == 1 ? m : -m);
    vec4 t = texture2DRect(depth_source, gl_FragCoord.xy + o);
    if (t.b == 0.0) continue;
    float c = dof_coverage(o, t.g * dofFar);
    if (c <= 0.0) continue;
    float d = 1.0 - t.r;
    if (d <= depth || colour.a < 1.0) {
      colour += texture2DRect(color_source, gl_FragCoord.xy + o) * (t.b * c);
      depth = min(depth, d);
    }
  }
  gl_FragColor = clamp(colour, 0.0, 1.0);
  gl_FragDepth = depth;
}
)");

// Tests every offset in a square and skips those outside the circle, so the cost grows with the
// square of the reach: a reach of 6 gives offsets from -7 to 7, 225 candidates per pixel. It adds
// all reaching samples without the stripe's depth ordering.
GLSL::Shader sDOFCircleShader(GL_FRAGMENT_SHADER, "#extension GL_ARB_texture_rectangle : enable\n" KRV_DOF_COVERAGE R"(
uniform sampler2DRect color_source;
uniform sampler2DRect depth_source;
uniform float dofFar;
uniform float radius;
void main() {
  int r = int(ceil(radius + 1.0));
  vec4 colour = vec4(0.0);
  float depth = 1.0;
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      if (x * x + y * y >= r * r) continue;
      vec2 o = vec2(float(x), float(y));
      vec4 t = texture2DRect(depth_source, gl_FragCoord.xy + o);
      if (t.b == 0.0) continue;
      float c = dof_coverage(o, t.g * dofFar);
      if (c <= 0.0) continue;
      colour += texture2DRect(color_source, gl_FragCoord.xy + o) * (t.b * c);
      depth = min(depth, 1.0 - t.r);
    }
  }
  gl_FragColor = clamp(colour, 0.0, 1.0);
  gl_FragDepth = depth;
}
)");

// Averages only neighbours that have both depth below 1 and some alpha, so the background never
// pulls an edge's depth away. A radius of 2.5 takes steps 1 and 2, at most five samples.
GLSL::Shader sDOFDepthSmoothShader(GL_FRAGMENT_SHADER, R"(#extension GL_ARB_texture_rectangle : enable
uniform sampler2DRect color_source;
uniform sampler2DRect depth_source;
uniform float radius;
uniform vec2 axis;
void main() {
  vec2 p = gl_FragCoord.xy;
  vec4 c = texture2DRect(color_source, p);
  float z = texture2DRect(depth_source, p).r;
  float depth = 1.0;
  if (z < 1.0 && c.a > 0.0) {
    float sum = z;
    float n = 1.0;
    for (int k = 1; float(k) <= radius; ++k) {
      for (int side = 0; side < 2; ++side) {
        vec2 q = p + axis * (side == 0 ? float(k) : -float(k));
        float zq = texture2DRect(depth_source, q).r;
        if (zq < 1.0 && texture2DRect(color_source, q).a > 0.0) {
          sum += zq;
          n += 1.0;
        }
      }
    }
    depth = sum / n;
  }
  gl_FragColor = c;
  gl_FragDepth = depth;
}
)");

EffectProgram sDOFDepthSmoothProgram(&sDOFDepthSmoothShader, &sDOFVertexShader);
// The two distance programs share one main shader and differ only in the linked compute_area.
// Programs stay below the shaders because objects in one source file are constructed top to
// bottom.
EffectProgram sDOFStripeDistanceProgram(&sDOFDistanceShader, &sDOFStripeAreaShader, &sDOFVertexShader);
EffectProgram sDOFStripeProgram(&sDOFStripeShader, &sDOFVertexShader);
EffectProgram sDOFCircleDistanceProgram(&sDOFDistanceShader, &sDOFCircleAreaShader, &sDOFVertexShader);
EffectProgram sDOFCircleProgram(&sDOFCircleShader, &sDOFVertexShader);

}  // namespace OGL_KRV6_AE
