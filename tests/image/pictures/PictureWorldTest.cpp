// Pictures as images of this build's pixels: channels in the native alpha-first order, the
// values of the build's conversion, and the cached picture left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"
#include "platform/pictures/PictureFixture.h"

namespace picturetest {
namespace {

using PictureWorld = PictureFixture;

// The build's value of an 8-bit channel, worked out from the scales alone.
double Expected(uint8_t v) {
#if defined(KRV_BUILD_FLOAT)
  return v / 255.0;
#elif defined(KRV_BUILD_16BIT)
  return v * 32768.0 / 255.0;
#else
  return v;
#endif
}

double Tolerance() {
#if defined(KRV_BUILD_FLOAT)
  return 1e-6;
#elif defined(KRV_BUILD_16BIT)
  return 1.0;
#else
  return 0.0;
#endif
}

TEST_F(PictureWorld, PictureBecomesAnImageOfTheBuildsPixels) {
  WriteNameMap({{"8050", "previous.png"}});
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 12, 34, 56, 78};
  WriteFile(Folder() / "previous.png", EncodePng(2, 2, PNG_FORMAT_RGBA, rgba));

  for (int round = 0; round < 2; ++round) {  // the second comes from the cache
    std::unique_ptr<PixWorld> world(StResPicture::CreatePixWorldFromResource(8050));
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->GetWidth(), 2);
    ASSERT_EQ(world->GetHeight(), 2);
    for (int y = 0; y < 2; ++y) {
      const Pix* row = world->Line(y).pixels;
      for (int x = 0; x < 2; ++x) {
        const uint8_t* in = &rgba[static_cast<size_t>((y * 2 + x) * 4)];
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " round " << round);
        EXPECT_NEAR(row[x].alpha, Expected(in[3]), Tolerance());
        EXPECT_NEAR(row[x].red, Expected(in[0]), Tolerance());
        EXPECT_NEAR(row[x].green, Expected(in[1]), Tolerance());
        EXPECT_NEAR(row[x].blue, Expected(in[2]), Tolerance());
      }
    }
  }
  // The cached picture keeps its own order.
  const PictureImage* cached = StResPicture::CachedImage(8050);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->pixels, rgba);
}

TEST_F(PictureWorld, NoPictureGivesNoImage) {
  WriteNameMap({{"1", "absent.png"}});
  EXPECT_EQ(StResPicture::CreatePixWorldFromResource(1), nullptr);
  EXPECT_EQ(StResPicture::CreatePixWorldFromResource(70000), nullptr);
  EXPECT_EQ(StResPicture::CreatePixWorldFromResource(-70000), nullptr);
}

TEST_F(PictureWorld, CommittedSeparatorLoadsAsAnImage) {
  UseFolder(CommittedPictures().string());
  std::unique_ptr<PixWorld> world(StResPicture::CreatePixWorldFromResource(5129));
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->GetWidth(), 300);
  EXPECT_EQ(world->GetHeight(), 6);
  EXPECT_NEAR(world->Line(0).pixels[0].alpha, Expected(0), Tolerance());
  EXPECT_NEAR(world->Line(2).pixels[0].alpha, Expected(255), Tolerance());
}

}  // namespace
}  // namespace picturetest
