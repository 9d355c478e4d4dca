/*
 * Checks how pixel buffers describe, allocate and share their memory, and how the luma and alpha
 * queries read it. A buffer takes its format from its pixel type, from an image or from arguments
 * to Resize, and either holds a pool block or points at pixels owned by a test image. Views made
 * on one image share its bytes, so a write through one shows up in the next. Tests that allocate
 * run on the GL worker.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl/GLTestImage.h"
#include "gl/GLWorkerSupport.h"
#include "gl/runtime/MemoryPool.h"
#include "gl/runtime/PixelTypes.h"

using namespace OGL_KRV6_AE;

namespace {
// The description a Buffer of the type starts with, written from the rule: components x
// component bits, the full scale, the type's format.
template <class PixelType>
void ExpectDescription(long colorSpace, long bits, long white) {
  // Never sized, so it has a format but no pixels yet: a null address and width 0.
  Buffer<PixelType> buffer;
  EXPECT_EQ(buffer.GetColorSpace(), colorSpace) << bits;
  EXPECT_EQ(buffer.GetBitDepth(), bits) << colorSpace;
  EXPECT_EQ(buffer.GetWhiteLevel(), white) << colorSpace << " " << bits;
  EXPECT_EQ(buffer.GetBaseAddress(), nullptr);
  EXPECT_EQ(buffer.GetWidth(), 0);
  EXPECT_TRUE(buffer.IsBottomUp());
  EXPECT_FALSE(buffer.IsReadOnly());
}

constexpr long kRGBA = 0x52474241, kBGRA = 0x42475241, kARGB = 0x41524742;

template <template <class, long> class Family>
void ExpectFourChannel(long space) {
  // Bits are four components times their size, so float gives 4 x 32 = 128. The three unsigned
  // short types have the same 64 bits and can be told apart only by their white level.
  ExpectDescription<Family<float, 1>>(space, 128, 1);
  ExpectDescription<Family<unsigned short, 65535>>(space, 64, 65535);
  ExpectDescription<Family<unsigned short, 32768>>(space, 64, 32768);
  ExpectDescription<Family<unsigned short, 16384>>(space, 64, 16384);
  ExpectDescription<Family<unsigned char, 255>>(space, 32, 255);
}
template <template <class, long> class Family>
void ExpectOneChannel(long space) {
  ExpectDescription<Family<float, 1>>(space, 32, 1);
  ExpectDescription<Family<unsigned short, 65535>>(space, 16, 65535);
  ExpectDescription<Family<unsigned char, 255>>(space, 8, 255);
}
}  // namespace

TEST(GLPixelBuffers, DescriptionsOfEveryType) {
  EXPECT_EQ(kRGBA, 1380401729);
  ExpectFourChannel<RGBAPixelType>(kRGBA);
  ExpectFourChannel<BGRAPixelType>(kBGRA);
  ExpectFourChannel<ARGBPixelType>(kARGB);
  ExpectOneChannel<LumaPixelType>(6409);
  ExpectOneChannel<AlphaPixelType>(6406);
  ExpectOneChannel<DepthPixelType>(6402);
  OpaqueBuffer plain;
  EXPECT_EQ(plain.GetColorSpace(), 34842);
  EXPECT_EQ(plain.GetBitDepth(), 16);
  EXPECT_EQ(plain.GetWhiteLevel(), 1);
}

TEST(GLPixelBuffers, RowBytesAndBlockSizes) {
  // Width, bits per pixel and alignment in bits: 3 x 24 = 72 bits are 9 bytes, rounded up to the
  // 16 bytes of 128 bits.
  EXPECT_EQ(OpaqueBuffer::figureRowBytes(3, 24, 128), 16);
  EXPECT_EQ(OpaqueBuffer::figureRowBytes(10, 128, 128), 160);
  EXPECT_EQ(OpaqueBuffer::figureRowBytes(1, 8, 128), 16);
  EXPECT_EQ(OpaqueBuffer::figureRowBytes(0, 8, 128), 0);
  EXPECT_EQ(OpaqueBuffer::roundImageBytes(1), 1048576);
  EXPECT_EQ(OpaqueBuffer::roundImageBytes(1048577), 2097152);
  EXPECT_EQ(OpaqueBuffer::roundImageBytes(4194303), 4194304);
  EXPECT_EQ(OpaqueBuffer::roundImageBytes(4194305), 8388608);
  // Above 4194304 bytes blocks grow in steps of that size: 17600000 takes 4.2 steps, so 5 are
  // reserved. The 1000 x 1100 float image below needs exactly this number of bytes.
  EXPECT_EQ(OpaqueBuffer::roundImageBytes(17600000), 5 * 4194304);
  gltest::RunOnWorker([] {
    RGBAFloatBuffer buffer;
    EXPECT_TRUE(buffer.Resize(10, 10, nullptr, 0));
    EXPECT_EQ(buffer.GetRowBytes(), 160);
    ASSERT_NE(buffer.PoolBlock(), nullptr);
    EXPECT_EQ(buffer.PoolBlock()->Size(), 1048576);
    EXPECT_NE(buffer.GetBaseAddress(), nullptr);
    EXPECT_TRUE(buffer.Resize(1000, 1100, nullptr, 0));
    EXPECT_EQ(buffer.GetRowBytes(), 16000);
    EXPECT_EQ(buffer.PoolBlock()->Size(), 5 * 4194304);
    std::memset(buffer.GetBaseAddress(), 0, 16000 * 1100);  // the whole image is there

    // A failed Resize also drops the pixels held before, so an old address must not be used after
    // false.
    EXPECT_FALSE(buffer.Resize(0, 0, nullptr, 0));
    EXPECT_EQ(buffer.GetBaseAddress(), nullptr);
    // Past 2147483647 bytes: no pixels, false.
    EXPECT_FALSE(buffer.Resize(16000, 16000, nullptr, 0));
    EXPECT_EQ(buffer.GetBaseAddress(), nullptr);
    // 200000000 x 16 bytes make 3200000000 for one row, already past the int range before any
    // height is counted.
    EXPECT_FALSE(buffer.Resize(200000000, 1, nullptr, 0));  // row bytes alone too many
    EXPECT_EQ(buffer.GetBaseAddress(), nullptr);

    // Formats from a GL internal format and from fields.
    OpaqueBuffer other;
    EXPECT_TRUE(other.Resize(4, 4, unsigned(0x8058)));  // GL_RGBA8
    EXPECT_EQ(other.GetColorSpace(), 0x8058);
    EXPECT_EQ(other.GetBitDepth(), 32);
    EXPECT_EQ(other.GetWhiteLevel(), 255);
    EXPECT_EQ(other.GetRowBytes(), 16);
    EXPECT_TRUE(other.Resize(4, 4, unsigned(0x881A)));  // GL_RGBA16F
    EXPECT_EQ(other.GetBitDepth(), 64);
    EXPECT_EQ(other.GetWhiteLevel(), 1);
    // 5 x 24 bits are 15 bytes, padded to 16, and the white level 255.9 is cut to 255.
    EXPECT_TRUE(other.Resize(5, 2, 77ul, 24, 255.9f));
    EXPECT_EQ(other.GetColorSpace(), 77);
    EXPECT_EQ(other.GetWhiteLevel(), 255);
    EXPECT_EQ(other.GetRowBytes(), 16);
    EXPECT_FALSE(other.Resize(5, 2, 77ul, 0, 1.0f));  // no bits, no pixels
    EXPECT_EQ(other.GetBaseAddress(), nullptr);
    // Finalize clears no description: the width of 5 from the last request can still be read
    // although there are no pixels.
    other.Finalize();
    EXPECT_EQ(other.GetWidth(), 5);  // size and format stay
  });
}

TEST(GLPixelBuffers, ViewsKeepTheImageRowBytes) {
  gltest::TestImage image(3, 2, 128, kRGBA, 1);
  // One row of pixels takes 3 x 16 = 48 bytes, so 52 shows that the view adopts the image's own
  // step instead of computing one.
  image.mRowBytes = 52;  // not a multiple of 16
  image.mPixels.assign(52 * 2, 0);
  Buffer<RGBAPixelType<float, 1>> view(&image);
  EXPECT_EQ(view.GetRowBytes(), 52);
  EXPECT_EQ(view.GetBaseAddress(), image.GetBaseAddress());
  EXPECT_EQ(view.PoolBlock(), nullptr);
  EXPECT_EQ(view.GetWidth(), 3);
  // Answers false although the row bytes do change, so with pixels supplied by the caller the
  // result does not tell whether the call took effect.
  EXPECT_FALSE(view.Resize(3, 2, image.GetBaseAddress(), 0));
  EXPECT_EQ(view.GetRowBytes(), 48);  // 0 asks for rows of a multiple of 16 bytes
  Buffer<BGRAPixelType<unsigned char, 255>> bytes(&image);
  EXPECT_EQ(bytes.GetColorSpace(), kRGBA);  // the image's description, whatever the type
  EXPECT_EQ(bytes.GetBitDepth(), 128);

  gltest::RunOnWorker([&] {
    OpaqueBuffer sized;
    // Takes size and format from the image but not its pixels, so the buffer gets an address of
    // its own.
    EXPECT_TRUE(sized.Resize(&image));
    EXPECT_EQ(sized.GetWidth(), 3);
    EXPECT_NE(sized.GetBaseAddress(), image.GetBaseAddress());
    EXPECT_EQ(sized.GetWhiteLevel(), 1);
    EXPECT_FALSE(sized.Resize(nullptr));
    EXPECT_EQ(sized.GetBaseAddress(), nullptr);
  });
}

TEST(GLPixelBuffers, LumaAndAlphaQueries) {
  gltest::TestImage image(4, 3, 128, kRGBA, 1);
  // A row holds 64 bytes of pixels and 16 of padding, so a query that ran straight through the
  // memory would misread the later rows.
  image.mRowBytes = 80;  // padded rows
  image.mPixels.assign(80 * 3, 0);
  RGBAFloatBuffer buffer(&image);
  EXPECT_EQ(MaxLuma(&buffer), 0.0f);
  EXPECT_EQ(MaxLuma(nullptr), 0.0f);
  for (long y = 0; y < 3; ++y)
    for (long x = 0; x < 4; ++x) {
      float* p = buffer.Row(y) + 4 * x;
      // Full blue and full alpha: the luma is the blue share, 0.11, and an alpha at the white
      // level does not count as alpha. Red adds 0.30 later.
      p[2] = p[3] = 1.0f;
    }
  EXPECT_FLOAT_EQ(MaxLuma(&buffer), 0.11f);
  EXPECT_FALSE(HasAlpha(&buffer));
  buffer.Row(2)[4 * 3] = 1.0f;  // the last pixel gets red
  EXPECT_FLOAT_EQ(MaxLuma(&buffer), 0.41f);
  buffer.Row(2)[4 * 3 + 3] = 0.5f;
  EXPECT_TRUE(HasAlpha(&buffer));

  gltest::TestImage bgra(5, 2, 32, kBGRA, 255);
  bgra.mRowBytes = 20;
  bgra.mPixels.assign(40, char(255));
  Buffer<BGRAPixelType<unsigned char, 255>> bytes(&bgra);
  EXPECT_FALSE(HasAlpha(&bytes));
  // The alpha byte of the last pixel in the last row, just one below full scale, so the scan has
  // to reach the end and compare exactly.
  bgra.mPixels[20 + 4 * 4 + 3] = char(254);
  EXPECT_TRUE(HasAlpha(&bytes));
  Buffer<ARGBPixelType<unsigned char, 255>> argb(&bgra);
  EXPECT_FALSE(HasAlpha(&argb));  // the first byte is the alpha there
  // The first byte of the second pixel, which is alpha in ARGB order. The 254 set above is a
  // fourth byte and went unnoticed in this view.
  bgra.mPixels[4] = 0;
  EXPECT_TRUE(HasAlpha(&argb));
  // The cast gives the null pointer a type, which the call needs to choose the pixel type.
  EXPECT_FALSE(HasAlpha(static_cast<const Buffer<ARGBPixelType<unsigned char, 255>>*>(nullptr)));

  gltest::TestImage alpha(2, 2, 32, 6406, 1);
  alpha.mRowBytes = 8;
  alpha.mPixels.assign(16, 0);
  Buffer<AlphaPixelType<float, 1>> alphas(&alpha);
  for (long y = 0; y < 2; ++y) alphas.Row(y)[0] = alphas.Row(y)[1] = 1.0f;
  EXPECT_FALSE(HasAlpha(&alphas));
  alphas.Row(1)[1] = 0.25f;
  EXPECT_TRUE(HasAlpha(&alphas));

  Buffer<BGRAPixelType<float, 1>> luma(&image);
  // Answers false, yet the 16 floats of each row all end at 1.0 whatever they held, so false does
  // not mean the pixels are untouched.
  EXPECT_FALSE(ConvertLumaToAlpha(&luma));
  for (long y = 0; y < 3; ++y)
    for (long i = 0; i < 16; ++i) EXPECT_EQ(luma.Row(y)[i], 1.0f);
  EXPECT_FALSE(ConvertLumaToAlpha(static_cast<Buffer<BGRAPixelType<float, 1>>*>(nullptr)));
}
