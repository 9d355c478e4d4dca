// Sends images through textures and shaders and compares what comes back with the input or with a
// formula worked out on the CPU. LoadInto uploads an image into a texture, and ReadThrough draws
// that texture through a read-back shader and reads the pixels into a second image of the wanted
// layout. The pixel storage tests cover the row layout, scales and conversion choice such
// transfers rest on, and the last test covers when a Conversion relinks its program. The macro
// must stay above the GL headers, because glext.h declares its function prototypes only when it is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "gl/GLDrawTarget.h"
#include "gl/GLPixelImage.h"
#include "gl/GLTestImage.h"
#include "gl/GLTextureRead.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/DefaultState.h"
#include "gl/draw/Formats.h"
#include "gl/draw/Primitives.h"
#include "gl/shader/Conversion.h"
#include "gl/texture/PixelStorage.h"
#include "gl/texture/Texture.h"

using namespace OGL_KRV6_AE;
using gltest::Rgba;

namespace {

// These codes serve as an image's colour space next to the plain code 32, and the same bit depth
// converts differently under each.
constexpr long kBGRA = PixelFormatCode("BGRA");
constexpr long kRGBA = PixelFormatCode("RGBA");

// Draws the texture's lower-left w x h through a read-back conversion into a float target
// and reads it into the image with the given format and type; flip turns the rows over.
void ReadThrough(Texture& texture, gltest::PixelImage& out, GLSL::Shader* shader, float scale, unsigned format,
                 unsigned type) {
  const int w = int(out.GetWidth()), h = int(out.GetHeight());
  // The target has the image's size and the projection maps one unit to one pixel, so each texel
  // lands on one pixel without filtering between neighbours.
  gltest::DrawTarget target(w, h, false);
  RasterProjection(float(w), float(h));
  texture.BindTexture();
  // Kept across calls, so the program is linked again only when the shader differs from the last
  // call's. The settings below are therefore all made anew each time, or the previous call's scale
  // or texture would stay in use.
  static Conversion conversion;
  conversion.SetConversion(shader);
  conversion.SetProcessing(nullptr);
  conversion.SetScale(scale);
  conversion.SetTexture(&texture);
  conversion.Apply();
  texture.SetTransform(float(w), float(h), 0, 0);
  // glReadPixels delivers the lowest row first. A top-down image wants its top row first in
  // memory, so the texture is drawn turned over.
  if (!out.IsBottomUp()) texture.FlipTransform();
  sPlane.Draw(0, 0, float(w), float(h), 0);
  glUseProgram(0);
  // The constructor values are placeholders that Retrieve overwrites with GL's current pack state,
  // which is put back after the read.
  PixelPack saved(4, 0, 0, 0, 0);
  saved.Retrieve();
  // Must come before glReadPixels: it sets the image's row length, without which padded rows would
  // be written at the wrong stride.
  PixelPack(&out, 0, 0).Apply();
  glReadPixels(0, 0, w, h, format, type, out.GetBaseAddress());
  saved.Apply();
  // Undoes the scale and flip set above, so the caller gets the texture back without this draw's
  // transform.
  texture.ClearTransform();
  SetDefault();
}

// A toolkit texture (half floats on this machine) holding the image.
void LoadInto(Texture& texture, const gltest::PixelImage& image) {
  texture.SetType(GL_TEXTURE_RECTANGLE_ARB, int(image.GetWidth()), int(image.GetHeight()), GL_RGBA,
                  Texture::GetBestType(), false);
  texture.CreateTexture();
  // Source and destination regions are both the whole image, so the upload neither crops nor
  // scales.
  texture.LoadTexture(&image, Region(std::uint32_t(image.GetWidth()), std::uint32_t(image.GetHeight())),
                      Region(std::uint32_t(image.GetWidth()), std::uint32_t(image.GetHeight())));
}

// One round trip: the image's layout, then the shader, scale, format and type that read it back.
// GL writes 1.0 as 65535 in an unsigned short, so an image whose white is 32768 needs the scale
// 32768 / 65535 to have 1.0 arrive as 32768.
struct Kind {
  const char* name;
  long depth, colorSpace, white;
  GLSL::Shader* readShader;
  float readScale;
  unsigned readFormat, readType;
};

// Channel i of every pixel as a double in the image's own units.
double ChannelValue(const gltest::PixelImage& image, long x, long y, int c) {
  // The depth counts all four channels: 32 bits means one byte each, 64 two bytes, and the
  // default, 128, a float.
  switch (image.GetBitDepth()) {
    case 32: return image.At<std::uint8_t>(x, y, c);
    case 64: return image.At<std::uint16_t>(x, y, c);
    default: return image.At<float>(x, y, c);
  }
}

// Fills the channels over their whole range, white included: 0 to 255, 0 to the white level (the +
// 1 lets 32768 itself occur), or 0 to 1 in steps of 1/100000. Row padding is left alone.
void Fill(gltest::PixelImage& image, std::mt19937& random) {
  for (long y = 0; y < image.GetHeight(); ++y)
    for (long x = 0; x < image.GetWidth(); ++x)
      for (int c = 0; c < 4; ++c) {
        if (image.GetBitDepth() == 32)
          image.At<std::uint8_t>(x, y, c) = std::uint8_t(random() % 256);
        else if (image.GetBitDepth() == 64)
          image.At<std::uint16_t>(x, y, c) = std::uint16_t(random() % (image.GetWhiteLevel() + 1));
        else
          image.At<float>(x, y, c) = float(random() % 100001) / 100000.0f;
      }
}

}  // namespace

TEST(GLPixelStorage, PackAndUnpackFollowTheImage) {
  gltest::TestImage image(150, 30, 64);
  // A 64-bit pixel takes 8 bytes, so 150 of them need 1200. Rows of 1600 bytes make the row length
  // 1600 / 8 = 200 pixels, which can't be mistaken for the width.
  image.mRowBytes = 1600;
  image.mPixels.resize(1600 * 30);
  const PixelPack pack(&image, 10, 20);
  EXPECT_EQ(pack.alignment, 4);
  EXPECT_EQ(pack.rowLength, 200);
  EXPECT_EQ(pack.imageHeight, 30);
  EXPECT_EQ(pack.skipPixels, 10);
  EXPECT_EQ(pack.skipRows, 20);
  const PixelUnpack unpack(&image, 1, 2);
  EXPECT_EQ(unpack.rowLength, 200);
  // Invalid images and depths below 8 bits give GL's defaults.
  gltest::TestImage noPixels(150, 30, 64);
  noPixels.mNoPixels = true;
  gltest::TestImage bits(150, 30, 4);
  for (const XIImage* bad : {static_cast<const XIImage*>(nullptr), static_cast<const XIImage*>(&noPixels),
                             static_cast<const XIImage*>(&bits)}) {
    const PixelPack p(bad, 3, 4);
    EXPECT_EQ(p.rowLength, 0);
    EXPECT_EQ(p.imageHeight, 0);
    // The skips are carried over even when the image gives no row length.
    EXPECT_EQ(p.skipPixels, 3);
  }
  gltest::RunOnWorker([&] {
    PixelUnpack saved(4, 0, 0, 0, 0);
    saved.Retrieve();
    // Five different values, so two fields swapped between Apply and Retrieve would show.
    PixelUnpack(2, 7, 3, 1, 5).Apply();
    PixelUnpack read(0, 0, 0, 0, 0);
    read.Retrieve();
    EXPECT_EQ(read.alignment, 2);
    EXPECT_EQ(read.rowLength, 7);
    EXPECT_EQ(read.imageHeight, 3);
    EXPECT_EQ(read.skipPixels, 1);
    EXPECT_EQ(read.skipRows, 5);
    // A plain PixelStore reads back the unpack row length of 7 applied just above.
    PixelStore store(0, 0, 0, 0);
    store.Retrieve();
    EXPECT_EQ(store.rowLength, 7);
    // Puts back the state found at the start, so the row length and skips don't reach later
    // uploads.
    saved.Apply();
  });
}

TEST(GLPixelStorage, PixelTransferComposesWithTheCurrentScaleAndBias) {
  gltest::RunOnWorker([] {
    // The arguments are scale and bias pairs for red, green, blue and alpha. GL's scales are 1 and
    // biases 0 at this point, so the values come out as given.
    const PixelTransfer plain(2, 0.5f, 1, 0, 1, 0, 1, 0);
    EXPECT_FLOAT_EQ(plain.redScale, 2);
    EXPECT_FLOAT_EQ(plain.redBias, 0.5f);
    EXPECT_FLOAT_EQ(plain.greenScale, 1);
    glPixelTransferf(GL_RED_SCALE, 3);
    glPixelTransferf(GL_RED_BIAS, 0.1f);
    // GL's current transfer goes first and the new one on top: 2 * (3v + 0.1) + 0.5 = 6v + 0.7.
    // The other order would give a bias of 3 * 0.5 + 0.1 = 1.6.
    const PixelTransfer composed(2, 0.5f, 1, 0, 1, 0, 1, 0);
    EXPECT_FLOAT_EQ(composed.redScale, 6);
    EXPECT_FLOAT_EQ(composed.redBias, 0.7f);
    // Nothing is applied until Apply.
    GLfloat scale = 0;
    glGetFloatv(GL_RED_SCALE, &scale);
    EXPECT_FLOAT_EQ(scale, 3);
    // The composition happened at construction: plain was built before the red scale became 3, so
    // it sets 2 and not 6.
    plain.Apply();
    glGetFloatv(GL_RED_SCALE, &scale);
    EXPECT_FLOAT_EQ(scale, 2);
    PixelTransfer(1, 0, 1, 0, 1, 0, 1, 0).Apply();  // composed with scale 2, bias 0.5: stays
    // Red is the one channel changed here, so resetting its scale and bias returns the transfer to
    // neutral.
    glPixelTransferf(GL_RED_SCALE, 1);
    glPixelTransferf(GL_RED_BIAS, 0);
  });
}

TEST(GLPixelStorage, NeedToConvertFollowsTheTable) {
  struct Case {
    long colorSpace, depth, white;
    unsigned format, type;
    bool convert;
  };
  // Colour space, depth and white pick the layout, and the last field tells whether the requested
  // format and type need a conversion. White matters too: BGRA at 64 bits is direct with white
  // 65535 but converts with 32768. The three rows asking for GL_RGB expect no conversion.
  const Case cases[] = {
      {32, 32, 255, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8, false},  // the pair is outside the table
      {32, 64, 32768, GL_RGBA, GL_UNSIGNED_SHORT, true},
      {32, 128, 1, GL_RGBA, GL_FLOAT, true},
      {32, 32, 255, GL_RGBA, GL_FLOAT, false},  // code 32 at 32 bits
      {kBGRA, 64, 65535, GL_BGRA, GL_UNSIGNED_SHORT, false},
      {kBGRA, 64, 32768, GL_BGRA, GL_UNSIGNED_SHORT, true},
      {kBGRA, 128, 1, GL_BGRA, GL_FLOAT, false},
      {kBGRA, 128, 1, GL_RGBA, GL_FLOAT, true},  // formats differ
      {kRGBA, 64, 65535, GL_RGBA, GL_UNSIGNED_SHORT, false},
      {kRGBA, 64, 65535, GL_RGBA, GL_FLOAT, true},  // types differ
      {kRGBA, 64, 65535, GL_RGB, GL_UNSIGNED_SHORT, false},
      {kRGBA, 128, 1, GL_RGB, GL_FLOAT, false},
      {32, 64, 32768, GL_RGB, GL_UNSIGNED_SHORT, false},
      {kRGBA, 32, 255, GL_RGBA, GL_UNSIGNED_BYTE, false},
  };
  for (const Case& c : cases) {
    gltest::TestImage image(4, 4, c.depth, c.colorSpace, c.white);
    image.mPixels.resize(std::size_t(image.mRowBytes * 4));
    EXPECT_EQ(NeedToConvert(&image, c.format, c.type), c.convert)
        << c.colorSpace << " " << c.depth << " " << c.white << " " << c.format << " " << c.type;
  }
  // No image means nothing to convert.
  EXPECT_FALSE(NeedToConvert(nullptr, GL_RGBA, GL_FLOAT));
}

TEST(GLConversion, ImagesOfEveryKindComeBackThroughTheCard) {
  const Kind kinds[] = {
      {"8-bit ARGB", 32, 32, 255, &Conversion::sNoSwizzle, 1.0f, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8},
      {"16-bit ARGB", 64, 32, 32768, &Conversion::sToARGB, 32768.0f / 65535.0f, GL_RGBA, GL_UNSIGNED_SHORT},
      {"float ARGB", 128, 32, 1, &Conversion::sToARGB, 1.0f, GL_RGBA, GL_FLOAT},
      {"BGRA 64", 64, kBGRA, 65535, &Conversion::sNoSwizzle, 1.0f, GL_BGRA, GL_UNSIGNED_SHORT},
      {"BGRA 64 white 32768", 64, kBGRA, 32768, &Conversion::sToBGRA, 32768.0f / 65535.0f, GL_RGBA,
       GL_UNSIGNED_SHORT},
      {"BGRA 128", 128, kBGRA, 1, &Conversion::sNoSwizzle, 1.0f, GL_BGRA, GL_FLOAT},
      {"RGBA 64", 64, kRGBA, 65535, &Conversion::sNoSwizzle, 1.0f, GL_RGBA, GL_UNSIGNED_SHORT},
      {"RGBA 128", 128, kRGBA, 1, &Conversion::sNoSwizzle, 1.0f, GL_RGBA, GL_FLOAT},
  };
  // A fixed seed gives the same pixels on each run, so a failure can be repeated.
  std::mt19937 random(7);
  gltest::RunOnWorker([&] {
    for (const Kind& kind : kinds)
      for (const bool bottomUp : {true, false}) {
        // The padding of depth / 4 bytes is two whole pixels: 8 bytes at 32 bits, 16 at 64. Rows
        // are thus 15 pixels long for 13 used, which GL's row length, counted in pixels, can
        // express.
        gltest::PixelImage in(13, 7, kind.depth, kind.colorSpace, kind.white, bottomUp, kind.depth / 4);
        Fill(in, random);
        Texture texture;
        LoadInto(texture, in);
        gltest::PixelImage out(13, 7, kind.depth, kind.colorSpace, kind.white, bottomUp, kind.depth / 4);
        ReadThrough(texture, out, kind.readShader, kind.readScale, kind.readFormat, kind.readType);
        for (long y = 0; y < 7; ++y)
          for (long x = 0; x < 13; ++x)
            for (int c = 0; c < 4; ++c) {
              const double a = ChannelValue(in, x, y, c), b = ChannelValue(out, x, y, c);
              double tolerance;
              // Eight-bit levels must come back unchanged in a bottom-up image; a top-down one may
              // be off by one level.
              if (kind.depth == 32)
                tolerance = bottomUp ? 0 : 1;
              else if (kind.depth == 64)
                tolerance = std::max(16.0, a / 1024 + 1);  // 11 significant bits, rounded twice on a pass
              else
                tolerance = std::fabs(a) / 1024 + 1.0 / 16384;
              // The first bad pixel ends the whole worker body, because a failed ASSERT returns
              // from the lambda.
              ASSERT_LE(std::fabs(a - b), tolerance)
                  << kind.name << (bottomUp ? " bottom-up " : " top-down ") << x << "," << y << " c" << c;
              // The value tolerance alone would let a channel near white come back slightly above
              // 32768, so the upper limit is checked by itself.
              if (kind.white == 32768) {
                ASSERT_LE(b, 32768);
              }
            }
      }
  });
}

TEST(GLConversion, ToARGBClampsOverRangeColourToItsScale) {
  gltest::RunOnWorker([] {
    gltest::PixelImage bright(4, 2, 128, kRGBA, 1, true);
    // The columns hold 1.5, 1.75, 2.0 and 2.25, all above white. Unclamped, 1.5 would come out as
    // 49152 instead of 32768.
    for (long x = 0; x < 4; ++x)
      for (long y = 0; y < 2; ++y)
        for (int c = 0; c < 4; ++c) bright.At<float>(x, y, c) = 1.5f + 0.25f * float(x);
    Texture texture;
    LoadInto(texture, bright);
    gltest::PixelImage out(4, 2, 64, 32, 32768, true);
    ReadThrough(texture, out, &Conversion::sToARGB, 32768.0f / 65535.0f, GL_RGBA, GL_UNSIGNED_SHORT);
    for (long x = 0; x < 4; ++x)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(out.At<std::uint16_t>(x, 0, c), 32768) << x << " " << c;
  });
}

TEST(GLConversion, ProcessingShadersMatchTheirFormulas) {
  using Fn = std::function<Rgba(const Rgba&)>;
  // The weights add up to 1, so white has a luma of 1 and its inverse is 0.
  auto luma = [](const Rgba& f) { return 0.30f * f[0] + 0.59f * f[1] + 0.11f * f[2]; };
  auto clamp01 = [](float v) { return std::min(1.0f, std::max(0.0f, v)); };
  // Pairs a shader with the same calculation on the CPU; the formula gets the pixel as it stands
  // in the image.
  struct Case {
    const char* name;
    GLSL::Shader* shader;
    Fn formula;
  };
  const Case cases[] = {
      {"NoProcess", &Conversion::sNoProcess, [](const Rgba& f) { return f; }},
      {"Premultiply", &Conversion::sPremultiply,
       [&](const Rgba& f) {
         const float a = clamp01(f[3]);
         return Rgba{f[0] * a, f[1] * a, f[2] * a, a};
       }},
      {"Unpremultiply", &Conversion::sUnpremultiply,
       [&](const Rgba& f) {
         const float a = clamp01(f[3]);
         // The limit keeps a tiny alpha from blowing up the colour. Alpha 1/512 is divided, so 0.5
         // becomes 256, while 1/2048 and 0 leave the colour as it is.
         if (a > 1.0f / 1024) return Rgba{f[0] / a, f[1] / a, f[2] / a, a};
         return Rgba{f[0], f[1], f[2], a};
       }},
      {"InvertColor", &Conversion::sInvertColor, [](const Rgba& f) { return Rgba{1 - f[0], 1 - f[1], 1 - f[2], f[3]}; }},
      {"CopyAlpha", &Conversion::sCopyAlpha, [](const Rgba& f) { return Rgba{1, 1, 1, f[3]}; }},
      {"CopyLuma", &Conversion::sCopyLuma, [&](const Rgba& f) { return Rgba{1, 1, 1, luma(f)}; }},
      {"CopyInvAlpha", &Conversion::sCopyInvAlpha, [](const Rgba& f) { return Rgba{1, 1, 1, 1 - f[3]}; }},
      {"CopyInvLuma", &Conversion::sCopyInvLuma, [&](const Rgba& f) { return Rgba{1, 1, 1, 1 - luma(f)}; }},
      {"CopyLumaSaveColor", &Conversion::sCopyLumaSaveColor,
       [&](const Rgba& f) { return Rgba{f[0], f[1], f[2], luma(f)}; }},
      {"CopyAlphaPremult", &Conversion::sCopyAlphaPremult, [](const Rgba& f) { return Rgba{f[3], f[3], f[3], f[3]}; }},
      {"CopyLumaPremult", &Conversion::sCopyLumaPremult,
       [&](const Rgba& f) {
         const float l = luma(f) * f[3];
         return Rgba{l, l, l, l};
       }},
      {"CopyInvLumaPremult", &Conversion::sCopyInvLumaPremult,
       [&](const Rgba& f) {
         // The luma is inverted before alpha is applied, so a pixel with alpha 0 gives 0 and not
         // 1.
         const float l = (1 - luma(f)) * f[3];
         return Rgba{l, l, l, l};
       }},
      {"CopyLumaSaveColorPremult", &Conversion::sCopyLumaSaveColorPremult,
       [&](const Rgba& f) {
         const float a = luma(f) * f[3];
         return Rgba{f[0] * a, f[1] * a, f[2] * a, a};
       }},
      {"AdditiveColor", &Conversion::sAdditiveColor,
       [](const Rgba& f) {
         // The maximum includes alpha: {0.1, 0.2, 0.3, 0.5} divides by 0.5 and gives {0.2, 0.4,
         // 0.6, 0.5}. An all-zero pixel is returned as it is, which avoids dividing by 0.
         const float m = std::max(std::max(f[0], f[1]), std::max(f[2], f[3]));
         if (m > 0) return Rgba{f[0] / m, f[1] / m, f[2] / m, m};
         return f;
       }},
  };
  // Pixels chosen for the edges: alpha 0, below and above 1/1024, a half, one; zero colour.
  const Rgba inputs[] = {{0.2f, 0.4f, 0.6f, 1.0f},   {0.1f, 0.2f, 0.3f, 0.5f}, {0.3f, 0.2f, 0.1f, 0.0f},
                         {0.5f, 0.25f, 0.75f, 1.0f / 2048}, {0.5f, 0.6f, 0.7f, 1.0f / 512},
                         {0.0f, 0.0f, 0.0f, 0.0f},   {0.9f, 0.1f, 0.4f, 0.25f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  const int n = int(std::size(inputs));
  gltest::PixelImage image(n, 1, 128, kRGBA, 1, true);
  for (int x = 0; x < n; ++x)
    for (int c = 0; c < 4; ++c) image.At<float>(x, 0, c) = inputs[x][c];
  gltest::RunOnWorker([&] {
    for (const Case& c : cases) {
      Texture texture;
      texture.SetType(GL_TEXTURE_RECTANGLE_ARB, n, 1, GL_RGBA, Texture::GetBestType(), true);
      texture.CreateTexture();
      // Has to be set before LoadTexture, since the shader runs as part of the upload.
      texture.SetLoadProcessing(c.shader);
      texture.LoadTexture(&image, Region(std::uint32_t(n), 1), Region(std::uint32_t(n), 1));
      const auto got = gltest::ReadTexture(texture, n, 1);
      for (int x = 0; x < n; ++x) {
        Rgba want = c.formula(inputs[x]);
        want[3] = clamp01(want[3]);  // the upload clamps alpha
        for (int k = 0; k < 4; ++k) {
          // The relative part allows for half-float rounding of large results such as 256; the
          // constant part keeps a wanted value of 0 from demanding an exact match.
          const float tolerance = std::fabs(want[k]) / 1024 + 1.0f / 16384;
          EXPECT_NEAR(got[x][k], want[k], tolerance) << c.name << " pixel " << x << " channel " << k;
        }
      }
    }
  });
}

TEST(GLConversion, AChangedShaderRelinksAndTheSameOneDoesNot) {
  gltest::RunOnWorker([] {
    Conversion conversion;
    conversion.SetConversion(&Conversion::sToARGB);
    conversion.Apply();
    ASSERT_EQ(conversion.Program().ShaderCount(), 2);
    EXPECT_EQ(conversion.Program().ShaderAt(0), &Conversion::sToARGB);
    // With no processing shader set, sNoProcess takes the second place, so the program has two
    // shaders either way.
    EXPECT_EQ(conversion.Program().ShaderAt(1), &Conversion::sNoProcess);
    const int linked = int(conversion.Program().Program());
    // Setting the same shader again, or null processing where none was set, must keep the linked
    // program.
    conversion.SetConversion(&Conversion::sToARGB);
    conversion.SetProcessing(nullptr);
    EXPECT_EQ(int(conversion.Program().Program()), linked);
    EXPECT_EQ(conversion.Program().ShaderCount(), 2);
    // A real change drops the program and empties the shader list at once; linking waits for
    // Apply.
    conversion.SetProcessing(&Conversion::sPremultiply);
    EXPECT_EQ(int(conversion.Program().Program()), 0);  // forgotten until the next Apply
    EXPECT_EQ(conversion.Program().ShaderCount(), 0);
    conversion.Apply();
    EXPECT_NE(int(conversion.Program().Program()), 0);
    EXPECT_EQ(conversion.Program().ShaderAt(1), &Conversion::sPremultiply);
    EXPECT_TRUE(conversion.Program().HasUniform("scale"));
    glUseProgram(0);
  });
}
