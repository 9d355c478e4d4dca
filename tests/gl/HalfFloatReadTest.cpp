/*
 * Checks that half float pixels reach client memory as the exact floats they stand for. The
 * widening routines are compared with a plain arithmetic definition of the format, and whole reads
 * of a rendered target with what glReadPixels gives for the same pixels. Two further tests cover
 * the limits of that path: pixel transfer settings must still take effect, and an image kept as
 * float must not pass through half floats at all. The GL tests run on the worker and fill their
 * targets from seeded images, so each run sees the same values.
 */
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "gl/GLPixelImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/draw/Formats.h"
#include "gl/state/State.h"
#include "gl/texture/HalfFloatRead.h"
#include "gl/texture/ImageTextures.h"
#include "gl/texture/RenderedTexture.h"
#include "gl/texture/TextureBuffer.h"

using namespace OGL_KRV6_AE;

namespace {

constexpr long kRGBA = PixelFormatCode("RGBA");

// The value of a half float by its definition: sign, 5-bit exponent biased by 15, 10-bit fraction.
float HalfValue(std::uint16_t h) {
  // For example 0x3C00 has exponent 15 and fraction 0, which gives 1, and 0xC000 has the sign bit
  // and exponent 16, which gives -2.
  const int exponent = (h >> 10) & 0x1f, fraction = h & 0x3ff;
  const float sign = (h & 0x8000) != 0 ? -1.0f : 1.0f;
  if (exponent == 0x1f) return fraction != 0 ? NAN : sign * INFINITY;
  // Exponent 0 has no implied leading 1: the fraction counts steps of 2^-24, so 0x0001 is 2^-24
  // and 0x8000 is negative zero.
  if (exponent == 0) return sign * std::ldexp(float(fraction), -24);
  return sign * std::ldexp(1.0f + float(fraction) / 1024, exponent - 15);
}

// NaN compares unequal to itself, so it is tested by kind, and the payload is not compared. The
// sign is checked apart because -0 == 0 would hide a lost sign.
void ExpectSame(float got, std::uint16_t h) {
  const float want = HalfValue(h);
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << std::hex << h;
  } else {
    EXPECT_EQ(got, want) << std::hex << h;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << std::hex << h;
  }
}

// A float image of half-representable values in [-2, 2): negatives and values above 1 included.
gltest::PixelImage HalfValued(int w, int h, unsigned seed) {
  gltest::PixelImage image(w, h, 128, kRGBA, 1, true);
  std::mt19937 random(seed);
  // The integers run from -2048 to 2047, so the values go from -2 to 2047/1024 in steps of 1/1024.
  // Each needs at most 11 significant bits, which a half float holds without rounding.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) image.At<float>(x, y, c) = float(int(random() % 4096) - 2048) / 1024;
  return image;
}

}  // namespace

TEST(GLHalfFloatRead, WideningMatchesTheDefinitionForEveryHalf) {
  std::vector<std::uint16_t> halves(65536);
  for (std::size_t i = 0; i < halves.size(); ++i) halves[i] = std::uint16_t(i);
  std::vector<float> floats(halves.size());
  WidenHalfFloats(halves.data(), floats.data(), halves.size());
  for (std::size_t i = 0; i < halves.size(); ++i) ExpectSame(floats[i], halves[i]);

  // In place, the halves in the first half of the floats' memory, for lengths that leave
  // every remainder of the vector width.
  for (std::size_t n : {1, 7, 8, 9, 15, 16, 17, 1000, 1029}) {
    std::vector<float> memory(n);
    std::vector<std::uint16_t> source(n);
    // Multiplying by a large odd constant scatters the bit patterns, so neighbouring elements
    // differ in sign and exponent; i = 1 gives 0x9E37.
    for (std::size_t i = 0; i < n; ++i) source[i] = std::uint16_t((i * 2654435761u) >> 16);
    // Float i occupies the bytes of halves 2i and 2i + 1, so a widening that simply ran from the
    // front would overwrite halves not yet read. The separate source keeps them for the
    // comparison.
    std::memcpy(memory.data(), source.data(), n * sizeof(std::uint16_t));
    WidenHalfFloatsInPlace(reinterpret_cast<const std::uint16_t*>(memory.data()), memory.data(), n);
    for (std::size_t i = 0; i < n; ++i) ExpectSame(memory[i], source[i]);
  }
}

TEST(GLHalfFloatRead, ReadingAHalfFloatTargetGivesTheDriversFloatsBitForBit) {
  gltest::RunOnWorker([] {
    struct Case {
      int w, h;            // the target
      long padding;        // bytes past each row of the out image, a multiple of a pixel
      Region region;       // where the read lands in the out image
    };
    // 1024 x 600 is read on several threads; the others cut rows and columns.
    for (const Case c : {Case{1024, 600, 0, Region(1024, 600)}, Case{77, 41, 48, Region(5, 3, 77, 41)},
                         Case{64, 32, 16, Region(40, 20, 50, 50)}}) {
      RenderedTexture target;
      target.Resize(c.w, c.h, GL_RGBA, 0);
      ASSERT_EQ(target.Key().internalFormat, unsigned(GL_RGBA16F_ARB));
      const gltest::PixelImage values = HalfValued(c.w, c.h, unsigned(c.w));
      target.CreateTexture();
      ASSERT_NE(target.ColorBuffer(), nullptr);
      target.ColorBuffer()->LoadImageNative(&values, Region(std::uint32_t(c.w), std::uint32_t(c.h)),
                                            Region(std::uint32_t(c.w), std::uint32_t(c.h)));
      // The out image is 8 columns and 6 rows larger than the target, so pixels outside the region
      // exist and must keep the marker.
      const long outW = c.w + 8, outH = c.h + 6;
      gltest::PixelImage out(outW, outH, 128, kRGBA, 1, true, c.padding);
      for (long y = 0; y < outH; ++y)
        for (long x = 0; x < outW; ++x)
          for (int k = 0; k < 4; ++k) out.At<float>(x, y, k) = -7;  // untouched marker
      // A copy of the whole buffer taken before the read; only its bytes past each row's pixels
      // are compared at the end.
      const std::vector<std::uint8_t> padding = out.mPixels;
      target.Read(&out, c.region, false);

      // The driver's own conversion of the same pixels.
      std::vector<float> driver(std::size_t(c.w) * c.h * 4);
      {
        State state(2);
        state.Retrieve();
        ASSERT_TRUE(target.Select());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, c.w, c.h, GL_RGBA, GL_FLOAT, driver.data());
        state.Apply();
      }
      // The last case is clipped: its region starts at 40, 20 in a 72 x 38 image, which leaves 32
      // x 18 of the 50 x 50 asked for. The driver's rows are still c.w pixels long, so the index
      // below uses that width.
      const Region area = c.region & Region(std::uint32_t(outW), std::uint32_t(outH));
      int mismatches = 0;
      for (long y = 0; y < outH; ++y)
        for (long x = 0; x < outW; ++x) {
          const bool inside = x >= area.x && y >= area.y && x < area.x + long(area.width) &&
                              y < area.y + long(area.height);
          for (int k = 0; k < 4; ++k) {
            const float got = out.At<float>(x, y, k);
            const float want =
                inside ? driver[(std::size_t(y - area.y) * std::size_t(c.w) + std::size_t(x - area.x)) * 4 + k] : -7;
            // Comparing bytes tells -0 from 0 and lets equal NaNs match. Every mismatch is
            // counted, but only the first four are printed.
            if (std::memcmp(&got, &want, sizeof got) != 0 && ++mismatches < 5)
              ADD_FAILURE() << c.w << "x" << c.h << " at " << x << "," << y << "," << k << ": " << got << " != " << want;
          }
        }
      EXPECT_EQ(mismatches, 0);
      // Nothing written into the row padding.
      for (long y = 0; y < outH; ++y)
        for (long b = outW * 16; b < out.mRowBytes; ++b)
          ASSERT_EQ(out.mPixels[std::size_t(y * out.mRowBytes + b)], padding[std::size_t(y * out.mRowBytes + b)]);
    }
  });
}

TEST(GLHalfFloatRead, APixelTransferScaleStillApplies) {
  gltest::RunOnWorker([] {
    RenderedTexture target;
    target.Resize(16, 8, GL_RGBA, 0);
    const gltest::PixelImage values = HalfValued(16, 8, 3);
    target.CreateTexture();
    target.ColorBuffer()->LoadImageNative(&values, Region(16, 8), Region(16, 8));
    gltest::PixelImage out(16, 8, 128, kRGBA, 1, true);
    // Transfer scales belong to the context and act on glReadPixels, so a read that converts the
    // halves itself has to honour them too. The scale goes back to 1 right after the read, or
    // later reads would be doubled as well.
    glPixelTransferf(GL_RED_SCALE, 2.0f);
    target.Read(&out, Region(16, 8), false);
    glPixelTransferf(GL_RED_SCALE, 1.0f);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(out.At<float>(x, y, 0), 2 * values.At<float>(x, y, 0)) << x << "," << y;
        ASSERT_EQ(out.At<float>(x, y, 1), values.At<float>(x, y, 1)) << x << "," << y;
      }
  });
}

TEST(GLHalfFloatRead, AFloatImageKeptInItsOwnTypeLoadsWithoutRounding) {
  gltest::RunOnWorker([] {
    // 1 + 2^-20 is no half float: only a float texture keeps it.
    gltest::PixelImage image(8, 4, 128, kRGBA, 1, true);
    // Floats just above 1 are 2^-23 apart and hold these values exactly, while halves there are
    // 2^-10 apart and would round all of them to 1.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x)
        for (int c = 0; c < 4; ++c) image.At<float>(x, y, c) = 1.0f + std::ldexp(1.0f, -20) * float(x + 1);
    SubImageTexture texture(&image);
    EXPECT_EQ(texture.Type(), Texture::GetBestType());
    // The texture starts out with the best type; the switch to the image's own type comes before
    // Apply, so the buffer is made as GL_RGBA32F_ARB.
    texture.KeepImageType();
    EXPECT_EQ(texture.Type(), unsigned(GL_FLOAT));
    EXPECT_EQ(texture.Key().internalFormat, unsigned(GL_RGBA32F_ARB));
    texture.Apply();
    ASSERT_NE(texture.Buffer(), nullptr);
    std::vector<float> pixels(8 * 4 * 4, -1);
    {
      State state(2);
      state.Retrieve();
      ASSERT_TRUE(texture.Buffer()->Select());
      glReadPixels(0, 0, 8, 4, GL_RGBA, GL_FLOAT, pixels.data());
      state.Apply();
    }
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(pixels[std::size_t(y * 8 + x) * 4], image.At<float>(x, y, 0)) << x;
  });
}
