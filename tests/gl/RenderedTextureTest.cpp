// Tests a draw target backed by textures: its creation and resizing, drawing images into it,
// reading it back, its perspective, its depth and its blits. GL work runs inside RunOnWorker, and
// results needed afterwards leave through captured variables. Drawing into the target follows a
// fixed order of State::Retrieve, Select, the drawing itself and State::Apply. Several tests fill
// the target with a ramp whose values tell each pixel's position, so a shifted or flipped result
// gives wrong numbers. The define has to stand above the GL headers, because glext.h declares its
// function prototypes only when it is set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "gl/GLDrawTarget.h"
#include "gl/GLDriverStrings.h"
#include "gl/GLPixelImage.h"
#include "gl/GLTextureRead.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Hardware.h"
#include "gl/draw/Primitives.h"
#include "gl/shader/Conversion.h"
#include "gl/shader/EffectProgram.h"
#include "gl/state/State.h"
#include "gl/texture/RenderedTexture.h"
#include "gl/texture/TextureBuffer.h"

using namespace OGL_KRV6_AE;
using gltest::Rgba;

namespace {

constexpr long kRGBA = PixelFormatCode("RGBA");

// A float image whose pixel (x, y) (row y from the bottom) is (x / 64, y / 32, 0.25, 1).
gltest::PixelImage Ramp(int w, int h, bool bottomUp) {
  gltest::PixelImage image(w, h, 128, kRGBA, 1, bottomUp);
  for (int y = 0; y < h; ++y) {
    // y counts from the bottom, so a top-down image of 32 rows stores y = 0 in row 31. Both row
    // orders then show the same picture.
    const int row = bottomUp ? y : h - 1 - y;
    for (int x = 0; x < w; ++x) {
      // The divisors are fixed and do not follow w and h. A 100 x 50 ramp therefore has the same
      // value at (x, y) as a 64 x 32 one, which the WriteFit check relies on.
      image.At<float>(x, row, 0) = float(x) / 64;
      image.At<float>(x, row, 1) = float(y) / 32;
      image.At<float>(x, row, 2) = 0.25f;
      image.At<float>(x, row, 3) = 1;
    }
  }
  return image;
}

// Draws the ramp into the target, pixel for pixel.
void Fill(RenderedTexture& target, const gltest::PixelImage& image) {
  State state(2);
  state.Retrieve();
  // A fatal assertion needs a function that returns void, so Fill cannot hand back a result.
  ASSERT_TRUE(target.Select());
  target.WriteFit(&image);
  state.Apply();
}

// The relative part, 1/1024, is the step of a half float with its 10 fraction bits. The fixed part
// takes over near 0, where a relative tolerance would shrink to nothing.
bool Near(float a, float b) { return std::fabs(a - b) <= std::fabs(b) / 1024 + 1.0f / 16384; }

}  // namespace

TEST(GLRenderedTexture, DescriptionAndResizeRules) {
  gltest::RunOnWorker([] {
    RenderedTexture target;
    // The description is there before any GL object has been made.
    EXPECT_EQ(target.Width(), 2048);
    EXPECT_EQ(target.Height(), 1080);
    EXPECT_EQ(target.Format(), unsigned(GL_RGBA));
    EXPECT_EQ(target.Type(), Texture::GetBestType());
    ASSERT_TRUE(target.CreateTexture());
    TextureBuffer* colour = target.ColorBuffer();
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(target.DepthBuffer(), nullptr);
    EXPECT_EQ(target.DepthBuffer()->Width(), colour->Width());
    // The same description again changes nothing.
    target.Resize(2048, 1080, GL_RGBA, GL_UNSIGNED_BYTE);
    // The type argument, GL_UNSIGNED_BYTE, differs from the target's own type and still does not
    // count as a change. Comparing the pointers shows that the buffer was not rebuilt.
    EXPECT_EQ(target.ColorBuffer(), colour);
    // Another size finalizes and takes the best type, whatever the type argument.
    target.SetReadProcessing(&Conversion::sPremultiply);
    target.Resize(1920, 1080, GL_RGBA, GL_FLOAT);
    EXPECT_EQ(target.ColorBuffer(), nullptr);
    EXPECT_EQ(target.FramebufferName(), 0u);
    EXPECT_EQ(target.ReadProcessing(), nullptr);  // gone with the Finalize
    EXPECT_EQ(target.Width(), 1920);
    EXPECT_EQ(target.Type(), unsigned(GL_HALF_FLOAT_ARB));
    // The internal format follows from the chosen type: half floats give the 16-bit float format.
    EXPECT_EQ(target.Key().internalFormat, unsigned(GL_RGBA16F_ARB));
    // The copying constructor takes the framebuffer and depth buffers only.
    ASSERT_TRUE(target.CreateTexture());
    // Noted beforehand, because the constructor below leaves the source without them.
    const unsigned framebuffer = target.FramebufferName();
    TextureBuffer* depth = target.DepthBuffer();
    RenderedTexture copy(target);
    EXPECT_EQ(copy.FramebufferName(), framebuffer);
    EXPECT_EQ(copy.DepthBuffer(), depth);
    EXPECT_EQ(copy.ColorBuffer(), nullptr);
    // The copy has the default size, not the source's 1920, as the description is not carried
    // over.
    EXPECT_EQ(copy.Width(), 2048);
    // The names are moved, not shared, so the two objects never own the same framebuffer.
    EXPECT_EQ(target.FramebufferName(), 0u);
    EXPECT_EQ(target.DepthBuffer(), nullptr);
    EXPECT_NE(target.ColorBuffer(), nullptr);
    // The source's next Select builds new ones.
    State state(2);
    state.Retrieve();
    EXPECT_TRUE(target.Select());
    EXPECT_NE(target.FramebufferName(), 0u);
    EXPECT_NE(target.DepthBuffer(), nullptr);
    state.Apply();
    // A size of 0 finalizes and keeps the old description.
    target.Resize(0, 10, GL_RGBA, 0);
    EXPECT_EQ(target.ColorBuffer(), nullptr);
    EXPECT_EQ(target.Width(), 1920);
  });
}

TEST(GLRenderedTexture, ReadTakesTheDirectPathOnlyWhenNothingChanges) {
  gltest::RunOnWorker([] {
    RenderedTexture target;
    // The type is passed as 0 because Resize picks the type itself.
    target.Resize(64, 32, GL_RGBA, 0);
    const gltest::PixelImage ramp = Ramp(64, 32, true);
    Fill(target, ramp);
    struct Case {
      long depth;
      bool bottomUp;
      bool direct;
    };
    // Row order decides here, not depth. GL delivers the bottom row first, so a bottom-up image
    // can take the rows as they come, and a top-down one needs an extra pass, even with 128 bits.
    for (const Case c : {Case{128, true, true}, Case{128, false, false}, Case{32, true, true}, Case{32, false, false}}) {
      gltest::PixelImage out(64, 32, c.depth, c.depth == 32 ? 32 : kRGBA, c.depth == 32 ? 255 : 1, c.bottomUp);
      // Emptied right before the read, so that the count afterwards shows only what the read put
      // back: 0 on the direct path, 1 when an intermediate texture was used. Textures released
      // earlier, by Fill for example, would spoil the count.
      TextureBuffer::ThePool().Empty();
      target.Read(&out);
      EXPECT_EQ(gltest::PooledTextures(), c.direct ? 0u : 1u) << c.depth << " " << c.bottomUp;
      for (int y = 0; y < 32; ++y) {
        const int row = c.bottomUp ? y : 31 - y;  // the image's own row order
        for (int x = 0; x < 64; ++x) {
          if (c.depth == 128) {
            ASSERT_TRUE(Near(out.At<float>(x, row, 0), float(x) / 64)) << x << "," << y;
            ASSERT_TRUE(Near(out.At<float>(x, row, 1), float(y) / 32)) << x << "," << y;
          } else {
            // 8-bit ARGB: bytes (a, r, g, b).
            ASSERT_EQ(out.At<std::uint8_t>(x, row, 0), 255);
            // Allows one step for rounding: x = 63 is expected near 251.
            ASSERT_NEAR(out.At<std::uint8_t>(x, row, 1), x * 255.0 / 64, 1.0) << x << "," << y;
            ASSERT_NEAR(out.At<std::uint8_t>(x, row, 2), y * 255.0 / 32, 1.0) << x << "," << y;
          }
        }
      }
    }
  });
}

TEST(GLRenderedTexture, ARegionPartlyOutsideReadsTheIntersectionFromTheOrigin) {
  gltest::RunOnWorker([] {
    RenderedTexture target;
    target.Resize(64, 32, GL_RGBA, 0);
    Fill(target, Ramp(64, 32, true));
    // As large as the target, so pixels outside the region can be checked for staying untouched.
    gltest::PixelImage out(64, 32, 128, kRGBA, 1, true);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) out.At<float>(x, y, 3) = -1;  // untouched marker
    // The region reaches to (90, 70), beyond the 64 x 32 target, so only 24 x 12 pixels are left
    // of it.
    target.Read(&out, Region(40, 20, 50, 50), false);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool inside = x >= 40 && y >= 20;
        if (!inside) {
          // The ramp's alpha is 1, so a remaining -1 proves that nothing was written here.
          ASSERT_EQ(out.At<float>(x, y, 3), -1) << x << "," << y;
          continue;
        }
        // The region says where the pixels go in the image, while the target is read from its own
        // origin: out (40, 20) holds target (0, 0), and out (63, 31) holds target (23, 11).
        ASSERT_TRUE(Near(out.At<float>(x, y, 0), float(x - 40) / 64)) << x << "," << y;
        ASSERT_TRUE(Near(out.At<float>(x, y, 1), float(y - 20) / 32)) << x << "," << y;
      }
  });
}

TEST(GLRenderedTexture, SixteenBitReadBackNeverExceedsItsWhite) {
  gltest::RunOnWorker([] {
    RenderedTexture target;
    target.Resize(16, 4, GL_RGBA, 0);
    gltest::PixelImage bright(16, 4, 128, kRGBA, 1, true);
    // Colours run from 0.5 at x = 0 to 2.0 at x = 15, so those from x = 6 on are above white.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 16; ++x)
        for (int c = 0; c < 4; ++c) bright.At<float>(x, y, c) = c == 3 ? 1.0f : 0.5f + 0.1f * float(x);
    Fill(target, bright);
    for (const bool bottomUp : {true, false}) {
      // White is 32768, but 16 bits hold values up to 65535, so the storage type alone would not
      // stop a colour of 1.5 from being written as 49152.
      gltest::PixelImage out(16, 4, 64, 32, 32768, bottomUp);
      target.Read(&out);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
          for (int c = 0; c < 4; ++c) {
            // (a, r, g, b) in memory: alpha 1, every colour channel the same value.
            const double want = (c == 0 ? 1.0 : std::min(1.0, 0.5 + 0.1 * x)) * 32768;
            // Checked apart from the tolerance below, which would let a value slightly above white
            // pass.
            ASSERT_LE(out.At<std::uint16_t>(x, y, c), 32768);
            // 33 is just over 32768 / 1024, a half float's relative step at full scale.
            ASSERT_NEAR(out.At<std::uint16_t>(x, y, c), want, 33) << x << " " << c;
          }
    }
  });
}

TEST(GLRenderedTexture, WriteStretchesAndWriteFitCopiesTheOverlap) {
  gltest::RunOnWorker([] {
    RenderedTexture target;
    target.Resize(64, 32, GL_RGBA, 0);
    // A 2 x 2 image of four colours stretched over the whole target.
    gltest::PixelImage quad(2, 2, 128, kRGBA, 1, true);
    const Rgba colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // Row 0 is the bottom one: red and green lie below, blue and white above.
    for (int i = 0; i < 4; ++i)
      for (int c = 0; c < 4; ++c) quad.At<float>(i % 2, i / 2, c) = colours[i][c];
    {
      State state(2);
      state.Retrieve();
      ASSERT_TRUE(target.Select());
      target.Write(&quad);
      state.Apply();
    }
    // Pixel (2, 2) samples at 2.5 / 32 = 0.08 texels across and 2.5 / 16 = 0.16 up. Both lie
    // before the first texel centre at 0.5, so clamping gives pure red.
    auto pixels = gltest::ReadTexture(target, 64, 32);
    // Each quarter keeps its colour where no neighbour is sampled: the near edges, where the
    // edge clamps. (Towards the far edges linear filtering also reaches the pooled buffer's
    // texels beyond the image.)
    EXPECT_EQ(pixels[std::size_t(2) * 64 + 2], colours[0]);
    // Between the texel centres the colours mix linearly: x = 31 is 31.5 / 32 - 0.5 of the way.
    const float mix = 31.5f / 32 - 0.5f;
    // mix is 0.484375, so red has dropped to about 0.516 and green has risen to 0.484.
    EXPECT_NEAR(pixels[std::size_t(2) * 64 + 31][0], 1 - mix, 2e-3);
    EXPECT_NEAR(pixels[std::size_t(2) * 64 + 31][1], mix, 2e-3);
    // The same going up, where one texel covers 16 rows: row 15 is 0.46875 of the way from red to
    // blue.
    EXPECT_NEAR(pixels[std::size_t(15) * 64 + 2][2], 15.5f / 16 - 0.5f, 2e-3);
    // WriteFit of a larger image copies the overlapping 64 x 32 pixel for pixel.
    target.Clear();
    // The ramp's columns from 64 on and rows from 32 on fall outside the target and must not
    // squeeze the rest.
    Fill(target, Ramp(100, 50, true));
    pixels = gltest::ReadTexture(target, 64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        ASSERT_TRUE(Near(pixels[std::size_t(y) * 64 + x][0], float(x) / 64)) << x << "," << y;
        ASSERT_TRUE(Near(pixels[std::size_t(y) * 64 + x][1], float(y) / 32)) << x << "," << y;
      }
  });
}

TEST(GLRenderedTexture, PerspectiveTurnsTheFrustumOverOntoTheTarget) {
  gltest::RunOnWorker([] {
    RenderedTexture target;
    target.Resize(200, 100, GL_RGBA, 0);
    // An off-centre frustum, so that mixing up left and right or bottom and top changes the
    // result.
    const float l = -2, r = 3, b = -1, t = 4, n = 2, f = 50;
    target.Perspective(l, r, b, t, n, f);
    GLdouble p[16], m[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    auto window = [&](double x, double y, double z) {
      double clip[4];
      // GL returns matrices column by column, so row i of the product uses elements i, 4 + i, 8 +
      // i and 12 + i.
      for (int i = 0; i < 4; ++i) clip[i] = p[i] * x + p[4 + i] * y + p[8 + i] * z + p[12 + i];
      // Divides by w and then maps -1..1 onto the viewport, as GL does for window coordinates.
      const double nx = clip[0] / clip[3], ny = clip[1] / clip[3];
      return std::array<double, 2>{viewport[0] + (nx + 1) / 2 * viewport[2], viewport[1] + (ny + 1) / 2 * viewport[3]};
    };
    // Near-plane corners: left-bottom goes to the target's top-left, right-top to its bottom-right.
    const auto lb = window(l, b, -n), rt = window(r, t, -n), rb = window(r, b, -n);
    // Window y counts from the bottom, so 100 is the upper edge. The bottom of the frustum lands
    // there while x keeps its direction: the picture is turned over, not rotated.
    EXPECT_NEAR(lb[0], 0, 1e-4);
    EXPECT_NEAR(lb[1], 100, 1e-4);
    EXPECT_NEAR(rt[0], 200, 1e-4);
    EXPECT_NEAR(rt[1], 0, 1e-4);
    EXPECT_NEAR(rb[0], 200, 1e-4);
    EXPECT_NEAR(rb[1], 100, 1e-4);
    // A far point on the axis of the frustum's centre lands at the same place as the near one.
    const auto nearCentre = window((l + r) / 2, (b + t) / 2, -n);
    // f / n is 25, so the near centre (0.5, 1.5) becomes (12.5, 37.5) at z = -50. Both points lie
    // on one ray through the eye and must meet in one pixel.
    const auto farCentre = window((l + r) / 2 * f / n, (b + t) / 2 * f / n, -f);
    EXPECT_NEAR(nearCentre[0], farCentre[0], 1e-4);
    EXPECT_NEAR(nearCentre[1], farCentre[1], 1e-4);
    SetDefault();
  });
}

namespace {
// A 64 x 32 target holding opaque red at depth 0.5 in the square (16..48, 8..24) and depth
// 1.0 (clear) around it.
void DrawDepthSquare(RenderedTexture& target) {
  State state(2);
  state.Retrieve();
  ASSERT_TRUE(target.Select());
  target.Clear();
  // GL writes no depth while the depth test is off, so it is switched on with GL_ALWAYS, which
  // lets every fragment through.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColor4f(1, 0, 0, 1);
  glBegin(GL_QUADS);
  // z = 0 lies in the middle of the depth range here and is stored as 0.5.
  glVertex3f(16, 8, 0);
  glVertex3f(48, 8, 0);
  glVertex3f(48, 24, 0);
  glVertex3f(16, 24, 0);
  glEnd();
  state.Apply();
}

// Draws the depth the target binds for sampling (ApplyDepth) into a float target, red = depth.
std::vector<Rgba> SampledDepth(RenderedTexture& target) {
  // Rectangle textures are addressed in texels, not 0..1, so the texture coordinates have to run
  // up to 64 and 32.
  GLSL::Shader show(GL_FRAGMENT_SHADER,
                    "#extension GL_ARB_texture_rectangle : enable\nuniform sampler2DRect depth;\n"
                    "void main() { gl_FragColor = vec4(texture2DRect(depth, gl_TexCoord[0].st).r, 0.0, 0.0, 1.0); }");
  EffectProgram program(&show);
  gltest::DrawTarget out(64, 32, false);
  RasterProjection(64, 32);
  // The depth is bound to the active unit, and the sampler is set to the same unit 0 further down.
  // The two must agree.
  ActivateTextureUnit(GL_TEXTURE0);
  target.ApplyDepth();
  program.Apply();
  program.SetUniform("depth", TextureUnit(0));
  sPlane.Draw(0, 0, 64, 32, 0);
  glUseProgram(0);
  auto pixels = out.Read();
  SetDefault();
  return pixels;
}

// The real driver strings without depth textures.
std::map<unsigned, std::string> WithoutDepthTextures() {
  std::map<unsigned, std::string> strings;
  gltest::RunOnWorker([&] {
    // glGetString needs a current context, so the strings are fetched on the worker and copied
    // before they leave it.
    for (unsigned name : {GL_RENDERER, GL_VERSION, GL_VENDOR, GL_EXTENSIONS})
      strings[name] = reinterpret_cast<const char*>(glGetString(name));
  });
  std::string& extensions = strings[GL_EXTENSIONS];
  // Removes every occurrence, searching again from the start after each. The spaces around the
  // name stay, so its neighbours do not run together.
  for (std::size_t at; (at = extensions.find("GL_ARB_depth_texture")) != std::string::npos;)
    extensions.erase(at, std::string("GL_ARB_depth_texture").size());
  return strings;
}
}  // namespace

TEST(GLRenderedTexture, DepthIsSampledAlikeThroughBothPaths) {
  std::vector<Rgba> viaTexture, viaRenderBuffer;
  gltest::RunOnWorker([&] {
    // Makes sure this half really takes the texture path; otherwise both halves could test the
    // same one.
    ASSERT_TRUE(IsDepthTextureSupported());
    RenderedTexture target;
    target.Resize(64, 32, GL_RGBA, 0);
    DrawDepthSquare(target);
    ASSERT_NE(target.DepthBuffer(), nullptr);
    viaTexture = SampledDepth(target);
  });
  {
    // The argument is evaluated first, so the strings are read from the driver before the altered
    // ones are in place.
    gltest::FedStrings strings(WithoutDepthTextures());
    gltest::RunOnWorker([&] {
      ASSERT_FALSE(IsDepthTextureSupported());
      RenderedTexture target;
      target.Resize(64, 32, GL_RGBA, 0);
      DrawDepthSquare(target);
      // Without depth textures the depth lives in a render buffer, which a shader cannot sample
      // directly, yet ApplyDepth has to give the same values.
      ASSERT_EQ(target.DepthBuffer(), nullptr);
      ASSERT_NE(target.DepthRenderBuffer(), nullptr);
      viaRenderBuffer = SampledDepth(target);
    });
  }
  ASSERT_EQ(viaTexture.size(), viaRenderBuffer.size());
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      // The square covers x 16 to 47 and y 8 to 23; a pixel belongs to it when its centre lies
      // inside the quad.
      const bool square = x >= 16 && x < 48 && y >= 8 && y < 24;
      const float want = square ? 0.5f : 1.0f;
      ASSERT_NEAR(viaTexture[std::size_t(y) * 64 + x][0], want, 1e-3) << x << "," << y;
      ASSERT_NEAR(viaRenderBuffer[std::size_t(y) * 64 + x][0], want, 1e-3) << x << "," << y;
    }
}

TEST(GLRenderedTexture, BlitsCoverTheTargetOrOnlyTheRegionWithDepth) {
  gltest::RunOnWorker([] {
    RenderedTexture source;
    source.Resize(64, 32, GL_RGBA, 0);
    DrawDepthSquare(source);
    const Rgba blue{0, 0, 1, 1};
    auto prepare = [&](gltest::DrawTarget& out) {
      // Blue occurs nowhere in the source, so a blue pixel afterwards is one the blit did not
      // write.
      glClearColor(0, 0, 1, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glClearColor(0, 0, 0, 0);
      (void)out;
    };
    {
      // A small valid region still blits the whole target.
      gltest::DrawTarget out(64, 32, false);
      prepare(out);
      source.Blit(Region(1, 1, 1, 1), 1.0f);
      const auto pixels = out.Read();
      // (32, 16) is far outside the 1 x 1 region, and red there shows that the region did not
      // limit the blit.
      EXPECT_EQ(pixels[std::size_t(16) * 64 + 32], (Rgba{1, 0, 0, 1}));
      EXPECT_EQ(pixels[0], (Rgba{0, 0, 0, 0}));  // the cleared target's transparent border
      EXPECT_EQ(pixels[std::size_t(31) * 64 + 63], (Rgba{0, 0, 0, 0}));
      SetDefault();
    }
    {
      gltest::DrawTarget out(64, 32, false);
      prepare(out);
      // Covers x 8 to 47 and y 4 to 23, which takes in the whole square and a strip of the empty
      // border on its left and below it.
      const Region region(8, 4, 40, 20);
      source.BlitWithDepth(region, 0.5f);
      glUseProgram(0);
      const auto pixels = out.Read();
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
          const bool inRegion = x >= 8 && x < 48 && y >= 4 && y < 24;
          const bool square = x >= 16 && x < 48 && y >= 8 && y < 24;
          // The factor 0.5 scales all four components, so opaque red becomes (0.5, 0, 0, 0.5). The
          // border inside the region turns transparent instead of staying blue, because the blit
          // replaces pixels and does not blend them.
          const Rgba want = !inRegion ? blue : square ? Rgba{0.5f, 0, 0, 0.5f} : Rgba{0, 0, 0, 0};
          ASSERT_EQ(pixels[std::size_t(y) * 64 + x], want) << x << "," << y;
        }
      SetDefault();
    }
  });
}
