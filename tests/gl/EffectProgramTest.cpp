// Draws shader programs on a GL worker thread and compares the pixels read back with the same
// arithmetic done in C++. Source keeps one picture twice, as a texture for the shader and as
// floats for the reference; Render draws it through a program, and ExpectNear checks the result
// against a lambda that computes the expected pixel. Both sides count rows from the bottom, so
// index y * w + x means the same pixel throughout. Uniforms for a draw are set in Render's
// callback, because they need the program to be current.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "gl/GLDrawTarget.h"
#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/shader/EffectProgram.h"
#include "gl/texture/Texture.h"

using namespace OGL_KRV6_AE;

namespace {

using Px = std::array<float, 4>;

// A w x h float image and its toolkit texture (half floats here).
struct Source {
  int w, h;
  std::vector<Px> pixels;  // bottom row first
  gltest::PixelImage image;
  Texture texture;

  // Needs a current GL context, since it creates and loads the texture. The value function is
  // called once per pixel, row by row from the bottom, so a lambda that draws from a random
  // generator gives a repeatable picture.
  Source(int width, int height, std::function<Px(int, int)> value)
      : w(width), h(height), image(width, height, 128, PixelFormatCode("RGBA"), 1, true) {
    // The x loop must stay the inner one: push_back then lays the rows end to end, as At expects.
    // With w = 8, pixel (3, 2) lands at index 19.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Px p = value(x, y);
        // The texture keeps half floats: the reference starts from the same values.
        for (float& c : p) c = HalfRound(c);
        pixels.push_back(p);
        for (int c = 0; c < 4; ++c) image.At<float>(x, y, c) = p[c];
      }
    // Rectangle textures are addressed in texels, not from 0 to 1, which is why Render scales the
    // coordinates and Sample takes pixel positions.
    texture.SetType(GL_TEXTURE_RECTANGLE_ARB, w, h, GL_RGBA, Texture::GetBestType(), true);
    texture.CreateTexture();
    texture.LoadTexture(&image, Region(std::uint32_t(w), std::uint32_t(h)), Region(std::uint32_t(w), std::uint32_t(h)));
  }

  // Rounds to 11 significant bits, the precision of a normal half float. For 0.3, frexp gives 0.6
  // and exponent -1; 0.6 * 2048 = 1228.8 rounds to 1229, and the result is 0.300048828. This
  // matches half floats for magnitudes from 2^-14 to 65504.
  static float HalfRound(float v) {
    if (v == 0) return 0;
    int e = 0;
    const float m = std::frexp(v, &e);
    // A mantissa that rounds up to 1.0 needs no special case, as ldexp then yields the next power
    // of two.
    return std::ldexp(std::round(m * 2048) / 2048, e);
  }

  // Does no range check; Sample clamps its indices before it calls this.
  const Px& At(int x, int y) const { return pixels[std::size_t(y) * w + x]; }

  // Linear filtering along one axis at a texture coordinate, clamped to the edge.
  Px Sample(float sx, float sy) const {
    // Texel centres lie at half coordinates, hence the shift by 0.5. For c = 3.0 the neighbours
    // are texels 2 and 3 with f = 0.5. For c = 0 the floor is -1, both indices clamp to 0, and the
    // blend returns the edge texel whatever f is.
    auto axis = [](float c, int n, int& i0, int& i1, float& f) {
      const float u = c - 0.5f;
      const float fl = std::floor(u);
      f = u - fl;
      i0 = std::clamp(int(fl), 0, n - 1);
      i1 = std::clamp(int(fl) + 1, 0, n - 1);
    };
    int x0, x1, y0, y1;
    float fx, fy;
    axis(sx, w, x0, x1, fx);
    axis(sy, h, y0, y1, fy);
    Px out{};
    for (int c = 0; c < 4; ++c) {
      // y1 is the higher row, and rows count upwards, so it is the top one and takes the weight
      // fy.
      const float top = At(x0, y1)[c] * (1 - fx) + At(x1, y1)[c] * fx;
      const float bottom = At(x0, y0)[c] * (1 - fx) + At(x1, y0)[c] * fx;
      out[c] = bottom * (1 - fy) + top * fy;
    }
    return out;
  }
};

// Draws the program over a w x h float target with texture coordinate 0 in pixels; the
// setup sets the uniforms once the program is current.
std::vector<Px> Render(const EffectProgram& program, int w, int h, const std::function<void()>& setup) {
  gltest::DrawTarget target(w, h, false);
  RasterProjection(float(w), float(h));
  // Apply comes before setup because uniform values go to the current program, and the name table
  // used to find them does not exist before the first Apply.
  program.Apply();
  setup();
  ActivateTextureUnit(GL_TEXTURE0);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // The texture matrix belongs to the active unit, so unit 0 is selected first. The scale turns
  // coordinates of 0 to 1 into 0 to w and 0 to h.
  glScalef(float(w), float(h), 1);
  glMatrixMode(GL_MODELVIEW);
  sPlane.Draw(0, 0, float(w), float(h), 0);
  glUseProgram(0);
  // Read while the target still exists and before the default state is set again.
  auto pixels = target.Read();
  SetDefault();
  // Undoes the scale, which would otherwise distort the coordinates of later draws in this
  // context, and leaves the modelview matrix selected.
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  return pixels;
}

// The tolerance has a relative part and a small absolute part, so an expected 0 still has some
// room: 0.5 allows about 0.00055, 0 allows about 0.00006. ASSERT_NEAR leaves this function at the
// first bad channel, so a wrong picture gives one message, while the calling test goes on.
void ExpectNear(const std::vector<Px>& got, int w, int h, const std::function<Px(int, int)>& want, const char* what) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Px e = want(x, y);
      for (int c = 0; c < 4; ++c)
        ASSERT_NEAR(got[std::size_t(y) * w + x][c], e[c], std::fabs(e[c]) / 1024 + 1.0 / 16384)
            << what << " " << x << "," << y << " c" << c;
    }
}

// The argument order matters for NaN: std::max returns its first argument when the comparison is
// false, so NaN becomes 0.
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

}  // namespace

// The driver only declares apply, and apply only declares luma, saturation and rand. Linking
// therefore succeeds only if the listed shaders and the support shader are all attached.
TEST(GLEffectProgram, ListsItsShadersAndLinksThemWithTheSupportShader) {
  GLSL::Shader driver(GL_FRAGMENT_SHADER,
                      "vec4 apply(vec4 c);\nvoid main() { gl_FragColor = apply(vec4(0.5, 0.25, 1.0, 1.0)); }");
  GLSL::Shader apply(GL_FRAGMENT_SHADER,
                     "float luma(vec4 p);\nfloat saturation(vec4 p);\nfloat rand();\n"
                     "vec4 apply(vec4 c) { return vec4(luma(c), saturation(c), rand(), 1.0); }");
  // The nulls between the shaders must not leave gaps: the two shaders are expected at 0 and 1, in
  // argument order.
  EffectProgram listed(nullptr, &driver, nullptr, &apply, nullptr);
  ASSERT_EQ(listed.ShaderCount(), 2);
  EXPECT_EQ(listed.ShaderAt(0), &driver);
  EXPECT_EQ(listed.ShaderAt(1), &apply);
  // Sixteen at most; nulls are ignored.
  EffectProgram full;
  // Odd values of i pass the driver, so ten of the twenty calls count. The same shader is counted
  // each time, as duplicates are not merged.
  for (int i = 0; i < 20; ++i) full.AddShader(i % 2 ? &driver : nullptr);
  EXPECT_EQ(full.ShaderCount(), 10);
  // Ten more would make twenty; those past the limit are dropped without an error.
  for (int i = 0; i < 10; ++i) full.AddShader(&apply);
  EXPECT_EQ(full.ShaderCount(), EffectProgram::kMaxShaders);
  gltest::RunOnWorker([&] {
    EXPECT_EQ(listed.GetUniform("random"), nullptr);  // no table before the first Apply
    EXPECT_FALSE(listed.HasUniform("random"));
    const auto pixels = Render(listed, 2, 2, [] {});
    // The expected luma is 0.15 + 0.1475 + 0.11 = 0.4075. These weights differ from the 0.299,
    // 0.587 and 0.114 of the threshold test, which would give 0.41025 here, far outside the
    // tolerance.
    EXPECT_NEAR(pixels[0][0], 0.30f * 0.5f + 0.59f * 0.25f + 0.11f, 1e-5);
    EXPECT_NEAR(pixels[0][1], 0.75f, 1e-5);
    EXPECT_GE(pixels[0][2], 0.0f);
    EXPECT_LT(pixels[0][2], 1.0f);
    EXPECT_TRUE(listed.HasUniform("random"));
    EXPECT_EQ(listed.GetUniform("no_such_uniform"), nullptr);
    EXPECT_FALSE(listed.HasUniform("no_such_uniform"));
    // Finalize empties the list and the table; the owner lists its shaders again.
    listed.Finalize();
    EXPECT_EQ(listed.ShaderCount(), 0);
    EXPECT_EQ(listed.Uniforms(), nullptr);
    EXPECT_EQ(int(listed.Program()), 0);
  });
}

TEST(GLEffectProgram, TypedSettersAndGettersFollowTheUniformTypes) {
  // Each uniform contributes to the output colour, since a linker may drop an unused one and its
  // name could then not be found.
  GLSL::Shader shader(GL_FRAGMENT_SHADER,
                      "uniform int i; uniform bool flag; uniform float f; uniform vec2 v2; uniform vec3 v3;"
                      "uniform vec4 v4; uniform ivec3 iv3; uniform mat2 m2;\n"
                      "void main() { gl_FragColor = vec4(float(i) + f + v2.x + v3.x + v4.x + float(iv3.x) + m2[0][0]"
                      " + (flag ? 1.0 : 0.0)); }");
  EffectProgram program(&shader);
  gltest::RunOnWorker([&] {
    program.Apply();
    // Conversion to int cuts towards zero. The negative case below tells this from flooring or
    // rounding, which would both give -3.
    program.SetUniform("i", 2.9f);
    int i = 0;
    program.GetUniform("i", i);
    EXPECT_EQ(i, 2);
    program.SetUniform("i", -2.9);
    program.GetUniform("i", i);
    EXPECT_EQ(i, -2);
    program.SetUniform("f", 7);  // an int into a float
    float f = 0;
    program.GetUniform("f", f);
    EXPECT_FLOAT_EQ(f, 7.0f);
    program.SetUniform("flag", 1u);
    unsigned char flag = 0;
    program.GetUniform("flag", flag);
    EXPECT_EQ(flag, 1);
    // A three-component point stored in a vec4 gets w = 1.
    program.SetUniform("v4", p3f(1, 2, 3));
    p4f v4;
    program.GetUniform("v4", v4);
    EXPECT_FLOAT_EQ(v4.x, 1);
    EXPECT_FLOAT_EQ(v4.z, 3);
    EXPECT_FLOAT_EQ(v4.w, 1);
    // Going from four components to three divides by w: (2, 4, 6, 2) becomes (1, 2, 3).
    program.SetUniform("v3", p4f(2, 4, 6, 2));
    p3f v3;
    program.GetUniform("v3", v3);
    EXPECT_FLOAT_EQ(v3.x, 1);
    EXPECT_FLOAT_EQ(v3.y, 2);
    EXPECT_FLOAT_EQ(v3.z, 3);
    program.SetUniform("v4", p4f(2, 4, 6, 2));
    p2f v2;
    program.GetUniform("v4", v2);  // a vec4 read as a point divides by w
    EXPECT_FLOAT_EQ(v2.x, 1);
    EXPECT_FLOAT_EQ(v2.y, 2);
    // The vec3 has no place for alpha, so the 0.4 is lost and the colour reads back with alpha 1.
    program.SetUniform("v3", Color(0.1f, 0.2f, 0.3f, 0.4f));
    Color c;
    program.GetUniform("v3", c);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    program.SetUniform("v2", p2f(5, 6));
    program.GetUniform("v2", v2);
    EXPECT_FLOAT_EQ(v2.y, 6);
    program.SetUniform("iv3", vec3i{{4, 5, 6}});
    vec3i iv3;
    program.GetUniform("iv3", iv3);
    EXPECT_EQ(iv3.v[2], 6);
    // A value of the wrong kind, a missing name or a null record changes nothing.
    program.SetUniform("iv3", vec2i{{9, 9}});
    program.SetUniform("f", p2f(9, 9));
    program.SetUniform("nothing", 3.0f);
    program.SetUniform(static_cast<const GLSL::Uniform*>(nullptr), 3.0f);
    // The values stored earlier, (4, 5, 6) and 7, must have survived the mismatched calls.
    program.GetUniform("iv3", iv3);
    EXPECT_EQ(iv3.v[0], 4);
    program.GetUniform("f", f);
    EXPECT_FLOAT_EQ(f, 7.0f);
    program.SetUniform("m2", mat2f{{1, 2, 3, 4}});
    mat2f m2;
    program.GetUniform("m2", m2);
    EXPECT_FLOAT_EQ(m2.m[3], 4);
    glUseProgram(0);
  });
}

TEST(GLEffectProgram, DrawRegionSetsCoordinatesUpToTheLastUnit) {
  gltest::RunOnWorker([] {
    // GL reports the current coordinates of the active unit only, so the lambda switches to the
    // unit asked for and then back to unit 0.
    auto coords = [](GLenum unit) {
      ActivateTextureUnit(unit);
      std::array<float, 4> c{};
      glGetFloatv(GL_CURRENT_TEXTURE_COORDS, c.data());
      ActivateTextureUnit(GL_TEXTURE0);
      return c;
    };
    // Corner coordinates are 0 or 1, so a 0.25 that is still there shows that the draw did not
    // touch the unit. GL keeps the last coordinate given as the current one, which makes this
    // visible after drawing.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) glMultiTexCoord4f(unit, 0.25f, 0.5f, 0, 1);
    gltest::DrawTarget target(4, 4, false);
    EffectProgram::DrawRegion(Region(0, 0, 2, 2), 0);
    EXPECT_EQ(coords(GL_TEXTURE0)[0], 1.0f);  // the last corner's (1, 1)
    EXPECT_EQ(coords(GL_TEXTURE1)[0], 0.25f);
    EffectProgram::DrawRegion(Region(0, 0, 2, 2), GL_TEXTURE1);
    EXPECT_EQ(coords(GL_TEXTURE1)[0], 1.0f);
    EXPECT_EQ(coords(GL_TEXTURE1)[1], 1.0f);
  });
}

TEST(GLEffectProgram, ThresholdKeepsPixelsAtOrAboveTheLuma) {
  gltest::RunOnWorker([] {
    Source source(8, 3, [](int x, int y) { return Px{x / 8.0f, y / 3.0f, 0.5f, 0.75f}; });
    source.texture.BindTexture();
    // No pixel has a luma close to this level; the nearest are about 0.327 and 0.365, both in row
    // 1. Row 0 becomes zero, row 1 is kept from x = 3 on, and row 2 is kept whole.
    const float level = 0.35f;
    const auto got = Render(EffectProgram::sThreshold, 8, 3, [&] {
      EffectProgram::sThreshold.SetUniform("threshold_source", TextureUnit(0, source.texture));
      EffectProgram::sThreshold.SetUniform("threshold_luma", level);
    });
    ExpectNear(got, 8, 3,
               [&](int x, int y) {
                 const Px& s = source.At(x, y);
                 return 0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2] < level ? Px{0, 0, 0, 0} : s;
               },
               "threshold");
  });
}

TEST(GLEffectProgram, BlursWeighPairsOfSamplesAlongTheirAxis) {
  // The fixed seed gives the same picture on each run, and the braced list in the lambda draws its
  // channels in order from left to right.
  std::mt19937 random(3);
  gltest::RunOnWorker([&] {
    Source source(11, 9, [&](int, int) {
      return Px{float(random() % 1000) / 999, float(random() % 1000) / 999, float(random() % 1000) / 999, 1.0f};
    });
    source.texture.BindTexture();
    // The shader fetches two texels with one sample, so linear filtering and edge clamping must be
    // on; Source::Sample imitates both.
    source.texture.ApplyLinear();
    source.texture.ApplyClampToEdge();
    for (const bool horizontal : {true, false})
      for (const float radius : {1.0f, 4.0f}) {
        const EffectProgram& program = horizontal ? EffectProgram::sHorizBlur : EffectProgram::sVertBlur;
        const auto got = Render(program, 11, 9, [&] {
          program.SetUniform("blur_source", TextureUnit(0, source.texture));
          program.SetUniform("blur_size", p2f(11, 9));
          program.SetUniform("blur_radius", radius);
        });
        ExpectNear(got, 11, 9,
                   [&](int x, int y) {
                     const float cx = x + 0.5f, cy = y + 0.5f;
                     Px sum = source.At(x, y);
                     float weight = 1;
                     // An offset of 1.5 from a pixel centre falls on the border of the texels 1
                     // and 2 away, so one sample averages them. Radius 4 gives offsets 1.5 and 3.5
                     // with weights 0.859375 and 0.234375, for a total weight of 3.1875. Radius 1
                     // never enters the loop and returns the source pixel.
                     for (float offset = 1.5f; offset <= radius; offset += 2) {
                       const float w = 1 - offset * offset / (radius * radius);
                       Px a, b;
                       if (horizontal) {
                         // The limit is the size less one, not the last texel centre at 10.5. A
                         // sample held at 10 therefore mixes texels 9 and 10 equally, while one
                         // held at 0 reads texel 0 alone.
                         a = source.Sample(std::clamp(cx - offset, 0.0f, 10.0f), cy);
                         b = source.Sample(std::clamp(cx + offset, 0.0f, 10.0f), cy);
                       } else {
                         a = source.Sample(cx, std::clamp(cy - offset, 0.0f, 8.0f));
                         b = source.Sample(cx, std::clamp(cy + offset, 0.0f, 8.0f));
                       }
                       for (int c = 0; c < 4; ++c) sum[c] += w * (a[c] + b[c]);
                       weight += 2 * w;
                     }
                     for (float& c : sum) c = Clamp01(c / weight);
                     return sum;
                   },
                   horizontal ? "horizontal" : "vertical");
      }
  });
}

TEST(GLEffectProgram, GlowAddsTheWeightedBlurToTheSource) {
  gltest::RunOnWorker([] {
    Source original(6, 4, [](int x, int y) { return Px{x / 6.0f, 0.2f, y / 4.0f, 0.5f}; });
    Source blurred(6, 4, [](int x, int y) { return Px{0.3f, x / 12.0f, 0.1f, y / 4.0f}; });
    original.texture.BindTexture();
    // Binding acts on the active unit, so unit 1 is selected for the blurred texture and unit 0
    // again afterwards.
    ActivateTextureUnit(GL_TEXTURE1);
    blurred.texture.BindTexture();
    ActivateTextureUnit(GL_TEXTURE0);
    const float intensity = 1.5f;
    const auto got = Render(EffectProgram::sGlow, 6, 4, [&] {
      EffectProgram::sGlow.SetUniform("glow_source", TextureUnit(0, original.texture));
      EffectProgram::sGlow.SetUniform("glow_blurred", TextureUnit(1, blurred.texture));
      EffectProgram::sGlow.SetUniform("glow_intensity", intensity);
    });
    ExpectNear(got, 6, 4,
               [&](int x, int y) {
                 const Px& o = original.At(x, y);
                 const Px& b = blurred.At(x, y);
                 // The blurred alpha weighs its own colour. At (3, 2), k = 0.5 * 1.5 = 0.75, red
                 // is 0.3 * 0.75 + 0.5 = 0.725, and alpha 1.25 is clamped to 1. In row 0 the
                 // blurred alpha is 0 and the source stays as it is.
                 const float k = b[3] * intensity;
                 return Px{Clamp01(b[0] * k + o[0]), Clamp01(b[1] * k + o[1]), Clamp01(b[2] * k + o[2]),
                           Clamp01(k + o[3])};
               },
               "glow");
  });
}

TEST(GLEffectProgram, RandDiffersBetweenPixelsAndRepeatsForTheSameSeed) {
  GLSL::Shader noise(GL_FRAGMENT_SHADER, "float rand();\nvoid main() { gl_FragColor = vec4(rand()); }");
  EffectProgram program(&noise);
  gltest::RunOnWorker([&] {
    auto draw = [&](p2f seed) {
      return Render(program, 16, 16, [&] { program.SetUniform("random", seed); });
    };
    const auto a = draw(p2f(12.9898f, 78.233f));
    const auto b = draw(p2f(12.9898f, 78.233f));
    const auto c = draw(p2f(4.1f, 9.7f));
    // Compared exactly, without a tolerance: the same seed has to give identical floats.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::set<float> values;
    for (const auto& p : a) {
      ASSERT_GE(p[0], 0.0f);
      ASSERT_LT(p[0], 1.0f);
      values.insert(p[0]);
    }
    // Of 256 pixels at least 201 must differ, which leaves room for some chance repeats.
    EXPECT_GT(values.size(), 200u);
  });
}
