// Decoding of picture files: every 8-bit layout becomes straight RGBA, and anything broken,
// cut off or too large is refused before it is allocated for.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "platform/pictures/PictureFiles.h"
#include "platform/pictures/PngDecoder.h"

namespace picturetest {
namespace {

TEST(PngDecoder, EveryLayoutBecomesStraightRgba) {
  struct Case {
    const char* name;
    uint32_t format;
    std::vector<uint8_t> pixels;  // 2 x 1 in the format's channels
    std::vector<uint8_t> rgba;
  } cases[] = {
      {"rgba", PNG_FORMAT_RGBA, {255, 0, 0, 255, 10, 20, 30, 128}, {255, 0, 0, 255, 10, 20, 30, 128}},
      {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 250, 251, 252}, {1, 2, 3, 255, 250, 251, 252, 255}},
      {"gray", PNG_FORMAT_GRAY, {7, 200}, {7, 7, 7, 255, 200, 200, 200, 255}},
      {"gray alpha", PNG_FORMAT_GA, {9, 0, 90, 64}, {9, 9, 9, 0, 90, 90, 90, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = EncodePng(2, 1, c.format, c.pixels);
    ASSERT_FALSE(file.empty());
    const auto picture = DecodePng(file.data(), file.size());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 1);
    EXPECT_EQ(picture->rowBytes, 8);
    EXPECT_EQ(picture->pixels, c.rgba);
  }
}

TEST(PngDecoder, TruncatedOrForeignFilesGiveNoPicture) {
  const std::vector<uint8_t> file = EncodePng(3, 3, PNG_FORMAT_RGBA, std::vector<uint8_t>(36, 77));
  ASSERT_NE(DecodePng(file.data(), file.size()), nullptr);
  // Cut anywhere before the last image data, the file is refused rather than half read.
  for (size_t cut = 0; cut + 12 < file.size(); ++cut) {
    EXPECT_EQ(DecodePng(file.data(), cut), nullptr) << cut;
  }
  const std::string text = "GIF89a not a png at all";
  EXPECT_EQ(DecodePng(reinterpret_cast<const uint8_t*>(text.data()), text.size()), nullptr);
  EXPECT_EQ(DecodePng(nullptr, 100), nullptr);
}

// A signature and a header chunk claiming the given size, followed by no pixel data.
std::vector<uint8_t> HeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
  }
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
  const uLong crc = crc32(0, bytes.data() + 12, 17);
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(crc >> shift));
  return bytes;
}

TEST(PngDecoder, SizesBeyondTheLimitsAreRefusedBeforeAllocation) {
  for (const auto& [width, height] : {std::pair<uint32_t, uint32_t>{40000, 1}, {1, 40000}, {32000, 32000},
                                      {kMaxPictureSide, 600}}) {
    const std::vector<uint8_t> file = HeaderOnly(width, height);
    EXPECT_EQ(DecodePng(file.data(), file.size()), nullptr) << width << " x " << height;
  }
}

TEST(PngDecoder, FilesAreReadOnlyWhenRegularAndSmall) {
  EXPECT_EQ(LoadPngFile("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(LoadPngFile("/dev/zero"), nullptr);
  EXPECT_EQ(LoadPngFile("/tmp"), nullptr);
  EXPECT_NE(LoadPngFile((CommittedPictures() / "separator.png").string()), nullptr);
}

}  // namespace
}  // namespace picturetest
