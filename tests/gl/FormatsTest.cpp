/*
 * Checks how image descriptions turn into GL formats, types and scales, how those lead to internal
 * formats and texture sizes, and which images count as valid. The first tests go through tables of
 * depth, format code and white value, including the fallbacks for unknown or invalid input. The
 * size tests build on the same mappings, since the bytes per pixel follow from the internal
 * format. The last test runs on a GL worker, as it reads the format of a bound framebuffer.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gl/GLTestImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Formats.h"
#include "gl/runtime/Errors.h"
#include "compat/gl/CurrentContext.h"
#include "image/XIImage.h"

using namespace OGL_KRV6_AE;

namespace {

using gltest::TestImage;

}  // namespace

TEST(GLFormats, TableAOfImageDescriptions) {
  // The code alone does not decide the type; depth and white take part. RGBA at 64 bits is half
  // float with white 1 but signed short with white 1000. Where the table holds type 0, the
  // function must write that 0 itself.
  const struct {
    long code;
    int depth, white;
    unsigned format, type;
  } cases[] = {
      {32, 32, 255, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8},
      {32, 64, 32768, GL_RGBA, GL_UNSIGNED_SHORT},
      {32, 128, 1, GL_RGBA, GL_FLOAT},
      {PixelFormatCode("RGBA"), 128, 1, GL_RGBA, GL_FLOAT},
      {PixelFormatCode("RGBA"), 64, 1, GL_RGBA, GL_HALF_FLOAT_ARB},
      {PixelFormatCode("RGBA"), 64, 1000, GL_RGBA, GL_SHORT},
      {PixelFormatCode("BGRA"), 128, 255, GL_BGRA, GL_UNSIGNED_INT},
      {PixelFormatCode("2vuy"), 32, 255, GL_RGBA, GL_UNSIGNED_BYTE},
      {PixelFormatCode("24BG"), 24, 255, GL_BGR, GL_UNSIGNED_BYTE},
      {PixelFormatCode("B565"), 16, 255, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV},
      {PixelFormatCode("L555"), 16, 255, GL_RGB, GL_UNSIGNED_SHORT_1_5_5_5_REV},
      {PixelFormatCode("L565"), 16, 255, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
      {PixelFormatCode("5551"), 16, 255, GL_RGB, GL_UNSIGNED_SHORT_5_5_5_1},
      {16, 16, 255, GL_RGB, GL_UNSIGNED_SHORT_5_5_5_1},
      {8, 8, 255, GL_COLOR_INDEX, 0},
      {40, 8, 255, GL_COLOR_INDEX, 0},
      {1, 8, 255, GL_ALPHA, GL_UNSIGNED_BYTE},
      {24, 48, 65535, GL_RGB, GL_UNSIGNED_SHORT},
      {24, 72, 255, GL_RGB, 0},
      {GL_ALPHA, 16, 1, GL_ALPHA, GL_HALF_FLOAT_ARB},
      {GL_LUMINANCE, 32, 1, GL_LUMINANCE, GL_FLOAT},
      {GL_RGBA32F_ARB, 8, 255, GL_RGBA, GL_FLOAT},
      {GL_DEPTH_COMPONENT24, 8, 255, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
  };
  for (const auto& c : cases) {
    // Starts at 1, which no row expects, so an output left unwritten fails the comparison.
    unsigned format = 1, type = 1;
    GetColorSpaceFormat(int(c.code), c.depth, c.white, format, type);
    EXPECT_EQ(format, c.format) << std::hex << c.code << " " << std::dec << c.depth;
    EXPECT_EQ(type, c.type) << std::hex << c.code << " " << std::dec << c.depth;
  }
}

TEST(GLFormats, TablesBAndC) {
  unsigned format = 0, type = 0;
  // This overload goes the other way, from an internal format to a pixel format and type.
  GetColorSpaceFormat(GL_RGBA16F_ARB, format, type);
  EXPECT_EQ(format, unsigned(GL_RGBA));
  EXPECT_EQ(type, unsigned(GL_HALF_FLOAT_ARB));
  GetColorSpaceFormat(GL_LUMINANCE12, format, type);
  EXPECT_EQ(format, unsigned(GL_LUMINANCE));
  EXPECT_EQ(type, unsigned(GL_UNSIGNED_SHORT));
  // An unknown internal format falls back to RGBA with type 0.
  GetColorSpaceFormat(0x1234, format, type);
  EXPECT_EQ(format, unsigned(GL_RGBA));
  EXPECT_EQ(type, 0u);
  // This renderer has float and half-float textures.
  EXPECT_EQ(GetInternalFormat(GL_DEPTH_COMPONENT, GL_FLOAT), unsigned(GL_DEPTH_COMPONENT24));
  EXPECT_EQ(GetInternalFormat(GL_BGRA, GL_UNSIGNED_INT_8_8_8_8), unsigned(GL_RGBA8));
  EXPECT_EQ(GetInternalFormat(GL_RGBA, GL_HALF_FLOAT_ARB), unsigned(GL_RGBA16F_ARB));
  EXPECT_EQ(GetInternalFormat(GL_RGBA, GL_FLOAT), unsigned(GL_RGBA32F_ARB));
  EXPECT_EQ(GetInternalFormat(GL_ALPHA, GL_UNSIGNED_INT), unsigned(GL_RGBA32F_ARB));
  EXPECT_EQ(GetInternalFormat(GL_RGBA, GL_SHORT), unsigned(GL_RGBA16));
  // A signed int type yields a format of 24 bits per pixel; the last size check with GL_INT
  // depends on it.
  EXPECT_EQ(GetInternalFormat(GL_RGBA, GL_INT), unsigned(GL_RGB8));
}

TEST(GLFormats, ImageFormatsAndScales) {
  unsigned format = 0, type = 0;
  float scale = 0;
  TestImage eight(4, 4, 32, 32, 255);
  GetColorSpaceFormat(&eight, format, type, scale);
  EXPECT_EQ(type, unsigned(GL_UNSIGNED_INT_8_8_8_8));
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(GetInternalFormat(&eight), unsigned(GL_RGBA8));
  // The scale is the white value divided by the largest value of the type, here 32768 / 65535, or
  // about 0.5. With white 255 in eight bits it is 1.
  TestImage sixteen(4, 4, 64, 32, 32768);
  GetColorSpaceFormat(&sixteen, format, type, scale);
  EXPECT_EQ(format, unsigned(GL_RGBA));
  EXPECT_EQ(type, unsigned(GL_UNSIGNED_SHORT));
  EXPECT_FLOAT_EQ(scale, 32768.0f / 65535.0f);
  EXPECT_EQ(GetInternalFormat(&sixteen), unsigned(GL_RGBA16));
  TestImage floats(4, 4, 128, 32, 1);
  GetFormatType(&floats, format, type);
  EXPECT_EQ(type, unsigned(GL_FLOAT));
  EXPECT_EQ(GetInternalFormat(&floats), unsigned(GL_RGBA32F_ARB));
  TestImage dim(4, 4, 32, PixelFormatCode("RGBA"), 200);
  GetColorSpaceFormat(&dim, format, type, scale);
  EXPECT_EQ(type, unsigned(GL_UNSIGNED_BYTE));
  EXPECT_FLOAT_EQ(scale, 200.0f / 255.0f);
  // The type is signed here, so the divisor is 32767 and not 65535.
  TestImage shorts(4, 4, 64, PixelFormatCode("RGBA"), 1000);
  GetColorSpaceFormat(&shorts, format, type, scale);
  EXPECT_FLOAT_EQ(scale, 1000.0f / 32767.0f);
  TestImage ints(4, 4, 128, PixelFormatCode("RGBA"), 65536);
  GetColorSpaceFormat(&ints, format, type, scale);
  EXPECT_EQ(type, unsigned(GL_UNSIGNED_INT));
  // The divisor is 2^32; as a float, 2^32 - 1 rounds to the same number.
  EXPECT_FLOAT_EQ(scale, 65536.0f / 4294967296.0f);
  // A width of 0 makes the image invalid. All three outputs still hold values from the calls
  // above, so the checks show that the fallback really writes them.
  TestImage invalid(0, 4, 32);
  GetColorSpaceFormat(&invalid, format, type, scale);
  EXPECT_EQ(format, unsigned(GL_RGBA));
  EXPECT_EQ(type, 0u);
  EXPECT_EQ(scale, 1.0f);
  EXPECT_EQ(GetInternalFormat(&invalid), unsigned(GL_RGBA8));
  // The cast picks the image overload; null gets the same fallback as an invalid image.
  EXPECT_EQ(GetInternalFormat(static_cast<const XIImage*>(nullptr)), unsigned(GL_RGBA8));
}

TEST(GLFormats, TextureSizes) {
  // Sizes are rounded up to a multiple of 64 bytes: 3 * 3 * 3 = 27 becomes 64.
  EXPECT_EQ(CalculateTextureSize(3, 3, GL_RGB8), 64);
  EXPECT_EQ(CalculateTextureSize(1920, 1080, GL_RGBA32F_ARB), 1920 * 1080 * 16);
  // An unknown format gives 0, not the minimum of 64, and so does a negative side further down.
  EXPECT_EQ(CalculateTextureSize(10, 10, 0x1234u), 0);
  EXPECT_EQ(CalculateTextureSize(1, 1, GL_ALPHA8), 64);
  EXPECT_EQ(CalculateTextureSize(7, 1, GL_RGB32F_ARB), 128);  // 84 bytes raised
  // Large formats no longer overflow: 16383 x 16383 at 128 bits is 4.29 GB.
  EXPECT_EQ(CalculateTextureSize(16383, 16383, GL_RGBA32F_ARB), 2147483647);
  // The overload with format and type is held to the largest int in the same way.
  EXPECT_EQ(CalculateTextureSize(16383, 16383, GL_RGBA, GL_FLOAT), 2147483647);
  EXPECT_EQ(CalculateTextureSize(-5, 10, GL_RGBA8), 0);
  // Table E on this renderer.
  EXPECT_EQ(CalculateTextureSize(2, 2, GL_DEPTH_COMPONENT, GL_FLOAT), 64);
  EXPECT_EQ(CalculateTextureSize(16, 1, GL_RGBA, GL_UNSIGNED_BYTE), 64);
  EXPECT_EQ(CalculateTextureSize(16, 1, GL_RGBA, GL_HALF_FLOAT_ARB), 128);
  EXPECT_EQ(CalculateTextureSize(16, 1, GL_RGBA, GL_FLOAT), 256);
  EXPECT_EQ(CalculateTextureSize(16, 1, GL_RGBA, GL_UNSIGNED_SHORT), 128);
  EXPECT_EQ(CalculateTextureSize(16, 2, GL_RGBA, GL_INT), 128);  // 24 bits: 48 bytes a row

  TestImage hd(1920, 1080, 32);
  // Each side goes to a near power of two, 1920 to 2048 and 1080 to 1024, at 16 bytes a pixel.
  // With the flag set, both sides take the larger value, and a second argument of 2 halves each
  // side.
  EXPECT_EQ(CalculateTextureSizeOnCard(&hd, 1, false), 16LL * 2048 * 1024);
  EXPECT_EQ(CalculateTextureSizeOnCard(&hd, 1, true), 16LL * 2048 * 2048);
  EXPECT_EQ(CalculateTextureSizeOnCard(&hd, 2, false), 16LL * 1024 * 512);
  TestImage small(10, 10, 32);
  // A second argument of 0 must not lead to a division by zero; the small image still counts as 32
  // x 32.
  EXPECT_EQ(CalculateTextureSizeOnCard(&small, 0, false), 16LL * 32 * 32);
  const struct {
    long side, power;
  } sides[] = {{1, 32}, {15, 32}, {16, 16}, {24, 16}, {25, 32}, {32, 32}, {33, 32}, {48, 32}, {49, 64}};
  for (const auto& s : sides) {
    TestImage image(s.side, 16, 32);
    EXPECT_EQ(CalculateTextureSizeOnCard(&image, 1, false), 16LL * s.power * 16) << s.side;
  }
}

TEST(GLFormats, ImageChecks) {
  // 16383 is the longest side accepted; one more is rejected below.
  TestImage good(16383, 2, 32);
  EXPECT_TRUE(IsValid(&good));
  TestImage wide(16384, 2, 32);
  EXPECT_FALSE(IsValid(&wide));
  TestImage flat(4, 0, 32);
  EXPECT_FALSE(IsValid(&flat));
  TestImage empty(4, 4, 32);
  empty.mNoPixels = true;
  EXPECT_FALSE(IsValid(&empty));
  TestImage shortRows(4, 4, 32);
  // A single byte missing from each row is enough to make the image invalid.
  shortRows.mRowBytes -= 1;
  EXPECT_FALSE(IsValid(&shortRows));
  TestImage noDepth(4, 4, 32);
  noDepth.mDepth = -32;
  EXPECT_FALSE(IsValid(&noDepth));
  EXPECT_FALSE(IsValid(nullptr));

  TestImage a(8, 8, 32), b(8, 8, 32);
  EXPECT_TRUE(IsMatchingFormat(&a, &b));
  b.mBottomUp = true;
  EXPECT_FALSE(IsMatchingFormat(&a, &b));
  // Put back so that the white value is the only difference in the next check.
  b.mBottomUp = false;
  b.mWhite = 254;
  EXPECT_FALSE(IsMatchingFormat(&a, &b));
  EXPECT_FALSE(IsMatchingFormat(&a, &flat));

  EXPECT_TRUE(AssertValidImage(&a, "source"));
  try {
    AssertValidImage(&flat, "source");
    // Reached only if no exception came; without it, a call that returns normally would pass
    // unnoticed.
    ADD_FAILURE() << "no throw";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "source error.");
  }
  const std::string longName(400, 'n');
  try {
    AssertValidImage(nullptr, longName.c_str());
    ADD_FAILURE() << "no throw";
  } catch (const Error& e) {
    // The name is cut, not the ending: 248 characters plus the seven of " error." make 255.
    EXPECT_EQ(std::string(e.what()), std::string(248, 'n') + " error.");
  }
  // Null is accepted for an optional image, but one that is given must still be valid.
  EXPECT_TRUE(AssertOptionalImage(nullptr, "mask"));
  EXPECT_TRUE(AssertOptionalImage(&a, "mask"));
  EXPECT_THROW(AssertOptionalImage(&flat, "mask"), Error);
}

TEST(GLFormats, CurrentInternalFormatOfTheBoundFramebuffer) {
  // Starting at 1 shows that the 0 expected without a framebuffer comes from the call.
  unsigned withTexture = 1, withNothing = 1;
  gltest::RunOnWorker([&] {
    withNothing = GetCurrentInternalFormat();
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
    // The null pointer allocates storage without filling it; only the internal format matters
    // here.
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA32F_ARB, 8, 8, 0, GL_RGBA, GL_FLOAT, nullptr);
    auto gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(krvgl::GetProcAddress("glGenFramebuffersEXT"));
    auto attach =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DEXTPROC>(krvgl::GetProcAddress("glFramebufferTexture2DEXT"));
    auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(krvgl::GetProcAddress("glBindFramebufferEXT"));
    gen(1, &framebuffer);
    // Has to come before the attachment, which goes to whichever framebuffer is bound.
    bind(GL_FRAMEBUFFER_EXT, framebuffer);
    attach(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_RECTANGLE_ARB, texture, 0);
    withTexture = GetCurrentInternalFormat();
  });
  EXPECT_EQ(withNothing, 0u);
  EXPECT_EQ(withTexture, unsigned(GL_RGBA32F_ARB));
}
