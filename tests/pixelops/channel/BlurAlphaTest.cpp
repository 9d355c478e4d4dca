#include <gtest/gtest.h>

#include <new>

#include "image/DepthTestSupport.h"
#include "image/PixWorld.h"
#include "params/ParamsTestHost.h"
#include "pixelops/channel/BlurAlpha.h"
#include "pixelops/channel/ProcessMapBlurring.h"
#include "pixelops/mix/ChannelProcessMap.h"

// The alpha blur: each direction with its own radius, the padded map, and failures raised.
namespace {

constexpr double kFull = double(kBuildWhiteLevel);

PixWorld Dot(int size) {
  PixWorld image(size, size);
  image.Fill(image.Box(), MakePix<Pix>(0, 0.5, 0.5, 0.5));
  image.Line(size / 2).pixels[size / 2].alpha = MakePix<Pix>(1, 0, 0, 0).alpha;
  return image;
}

double Alpha(const PixWorld& image, int x, int y) { return double(image.Line(y).pixels[x].alpha) / kFull; }

// Records what the alpha blur asks of the process-map blur.
struct RecordingBlurring : ProcessMapBlurring {
  int rows = 0, columns = 0;
  float horizontal = -1, vertical = -1;
  bool half = false;
  void BlurMapToMap(ChannelProcessMap& map, float h, float v, Host*, bool halfVertical) override {
    rows = map.Rows();
    columns = map.Columns();
    horizontal = h;
    vertical = v;
    half = halfVertical;
  }
};

struct Installed {
  explicit Installed(ProcessMapBlurring* b) { SetProcessMapBlurring(b); }
  ~Installed() { SetProcessMapBlurring(nullptr); }
};

TEST(BlurAlpha, EachDirectionBlursWithItsOwnRadius) {
  PixWorld image = Dot(15);
  BlurAlpha(image, 2 * 256, 0, 0, false, nullptr);
  EXPECT_GT(Alpha(image, 9, 7), 0.0);   // spread across
  EXPECT_LT(Alpha(image, 7, 7), 1.0);
  EXPECT_EQ(Alpha(image, 7, 6), 0.0);   // not down
  PixWorld tall = Dot(15);
  BlurAlpha(tall, 0, 2 * 256, 0, false, nullptr);
  EXPECT_GT(Alpha(tall, 7, 9), 0.0);
  EXPECT_EQ(Alpha(tall, 6, 7), 0.0);
  EXPECT_EQ(double(tall.Line(0).pixels[0].red), double(MakePix<Pix>(0, 0.5, 0, 0).red));  // colours kept
}

TEST(BlurAlpha, PaddedMapSizesAndTheRadiiHandedOn) {
  RecordingBlurring recording;
  Installed installed(&recording);
  PixWorld image(20, 10);
  BlurAlpha(image, 512, 768, 0, false, nullptr);
  EXPECT_EQ(recording.rows, 10);
  EXPECT_EQ(recording.columns, 20);
  EXPECT_FLOAT_EQ(recording.horizontal, 2.0f);
  EXPECT_FLOAT_EQ(recording.vertical, 3.0f);
  // Pads ceil(r × 1.54 / 256): 512 gives 4; with fields the vertical 768 counts 384, 3.
  BlurAlpha(image, 512, 768, 1, true, nullptr);
  EXPECT_EQ(recording.columns, 20 + 2 * 4);
  EXPECT_EQ(recording.rows, 10 + 2 * 3);
  EXPECT_TRUE(recording.half);
}

TEST(BlurAlpha, AMapThatCannotBeHadRaisesAndLeavesTheImage) {
  PixWorld image = Dot(9);
  EXPECT_THROW(BlurAlpha(image, 1 << 30, 256, 0, true, nullptr), std::bad_alloc);
  EXPECT_EQ(Alpha(image, 4, 4), 1.0);
  EXPECT_EQ(Alpha(image, 3, 4), 0.0);
}

// Padding lets the edge fade toward the transparent margin; without it the edge repeats.
TEST(BlurAlpha, PaddingBlursTheEdgeTowardTransparency) {
  PixWorld padded(12, 12), plain(12, 12);
  padded.Fill(padded.Box(), MakePix<Pix>(1, 0, 0, 0));
  plain.Fill(plain.Box(), MakePix<Pix>(1, 0, 0, 0));
  BlurAlpha(padded, 3 * 256, 3 * 256, 0, true, nullptr);
  BlurAlpha(plain, 3 * 256, 3 * 256, 0, false, nullptr);
  EXPECT_LT(Alpha(padded, 0, 6), 0.8);
  EXPECT_NEAR(Alpha(plain, 0, 6), 1.0, 1.0 / 255);
}

}  // namespace
