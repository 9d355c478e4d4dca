// Client images whose rows are not a multiple of four bytes long: the card must step through
// them by exactly their row bytes, both when it reads them and when it writes them back, and
// never write past the image's last row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gl/GLPixelImage.h"
#include "gl/draw/Formats.h"
#include "gl/draw/ImageOperations.h"
#include "gl/runtime/Shared.h"

using namespace OGL_KRV6_AE;
using gltest::PixelImage;

namespace {

constexpr std::size_t kGuard = 4096;
constexpr std::uint8_t kGuardByte = 0xA5;

struct Rows {
  const char* name;
  long colorSpace, depth, white, width, padding;
  // Whether the row bytes are a whole number of pixels: GL's row length, in pixels, cannot
  // express other rows, whose pixels then come out shifted, but must still stay inside.
  bool wholePixels = true;
};

const Rows kRows[] = {
    {"8-bit RGB, 3 wide, rows of 9 bytes", 24, 24, 255, 3, 0},
    {"8-bit RGB, 1 wide, rows of 3 bytes", 24, 24, 255, 1, 0},
    {"8-bit RGB, 5 wide, rows of 17 bytes", 24, 24, 255, 5, 2, false},
    {"8-bit RGB, 4 wide, rows of 18 bytes", 24, 24, 255, 4, 6},
    {"16-bit RGB, 1 wide, rows of 6 bytes", 24, 48, 65535, 1, 0},
    {"8-bit alpha, 5 wide, rows of 5 bytes", 1, 8, 255, 5, 0},
    {"8-bit alpha, 2 wide, rows of 3 bytes", 1, 8, 255, 2, 1},
};

// An image of the description with a guard of known bytes right after its last row.
PixelImage Guarded(const Rows& rows, long height) {
  PixelImage image(rows.width, height, rows.depth, rows.colorSpace, rows.white, false, rows.padding);
  image.mPixels.assign(std::size_t(image.mRowBytes * height) + kGuard, kGuardByte);
  return image;
}

bool GuardIntact(const PixelImage& image) {
  const auto from = image.mPixels.begin() + image.mRowBytes * image.mHeight;
  return std::all_of(from, image.mPixels.end(), [](std::uint8_t v) { return v == kGuardByte; });
}

// The largest difference between the two images' pixel bytes, in levels of their channels.
long WorstLevel(const PixelImage& a, const PixelImage& b) {
  const long channelBytes = a.mDepth == 48 ? 2 : 1, packed = a.mWidth * a.mDepth / 8;
  long worst = 0;
  for (long y = 0; y < a.mHeight; ++y)
    for (long i = 0; i < packed; i += channelBytes) {
      const std::uint8_t* p = a.mPixels.data() + y * a.mRowBytes + i;
      const std::uint8_t* q = b.mPixels.data() + y * b.mRowBytes + i;
      long u = p[0], v = q[0];
      if (channelBytes == 2) {
        std::uint16_t s = 0, t = 0;
        std::memcpy(&s, p, 2);
        std::memcpy(&t, q, 2);
        u = s, v = t;
      }
      worst = std::max(worst, std::labs(u - v));
    }
  return worst;
}

}  // namespace

TEST(GLClientRowStride, RowsNotMultipleOfFourBytesRoundTripInPlace) {
  constexpr long kHeight = 40;
  for (const Rows& rows : kRows) {
    SCOPED_TRACE(rows.name);
    PixelImage source = Guarded(rows, kHeight);
    // Every row different, so that a row read at the wrong stride shows.
    for (long y = 0; y < kHeight; ++y)
      for (long i = 0; i < source.mRowBytes; ++i)
        source.mPixels[std::size_t(y * source.mRowBytes + i)] = std::uint8_t((y * 37 + i * 11 + 5) & 0xff);
    PixelImage middle(rows.width, kHeight, 128, PixelFormatCode("RGBA"), 1, false);
    Copy(&source, &middle);
    EXPECT_TRUE(Shared::LastRequestSucceeded());
    PixelImage back = Guarded(rows, kHeight);
    Copy(&middle, &back);
    EXPECT_TRUE(Shared::LastRequestSucceeded());
    EXPECT_TRUE(GuardIntact(back)) << "written past the last row";
    // 16-bit channels pass twice through half-float tiles: a few half-float steps near 1, far
    // below the differences between neighbouring rows.
    if (rows.wholePixels) EXPECT_LE(WorstLevel(source, back), rows.depth == 48 ? 256 : 1);
  }
}
