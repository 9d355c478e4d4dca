// The Median renderer against direct loops: window sizes, the alpha-weighted lower medians
// with and without the chooser's bias, the channels it leaves alone, damaged settings and
// pixels, sizes at the edges, and worker counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "MedianReference.h"
#include "filters/image/median/MedianWindow.h"
#include "compat/Multiprocessing.h"

namespace {

using namespace mediantest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MedianWindow, SizesFromRadiiScalesAndImage) {
  struct Case {
    const char* what;
    float h, v;
    bool lock;
    float sx, sy;
    int imageW, imageH;
    int wantW, wantH;
  };
  const Case cases[] = {
      {"zero radii, full resolution", 0, 0, true, 1, 1, 640, 480, 1, 1},
      {"pixel aspect 0.5: 1 x 2 made odd", 0, 0, true, 2, 1, 640, 480, 3, 1},
      {"half resolution, 2", 2, 0, true, 0.5f, 0.5f, 640, 480, 3, 3},
      {"half resolution, 3", 3, 0, true, 0.5f, 0.5f, 640, 480, 5, 5},
      {"unlocked (10, 2)", 10, 2, false, 1, 1, 640, 480, 21, 5},
      {"locked ignores Vertical", 10, 2, true, 1, 1, 640, 480, 21, 21},
      {"locked, scaled apart", 4, 0, true, 1, 0.5f, 640, 480, 9, 5},
      {"held to a 100 x 40 image", 100, 0, true, 1, 1, 100, 40, 101, 41},
      {"held to an odd image", 100, 0, true, 1, 1, 33, 21, 33, 21},
      {"NaN radii", kNaN, kNaN, false, 1, 1, 640, 480, 1, 1},
      {"infinite radii", kInf, -kInf, false, 1, 1, 640, 480, 201, 1},
      {"1e30 radii", 1e30f, 1e30f, false, 1, 1, 640, 480, 201, 201},
      {"negative radii", -5, -1e30f, false, 1, 1, 640, 480, 1, 1},
      {"1 x 1 image", 50, 50, false, 1, 1, 1, 1, 1, 1},
      {"0 x 0 image", 50, 50, false, 1, 1, 0, 0, 1, 1},
      {"NaN scale", 5, 5, false, kNaN, 1, 640, 480, 1, 11},
      {"huge scale", 5, 5, false, 1e30f, kInf, 640, 480, 641, 481},
  };
  for (const Case& c : cases) {
    const MedianWindow w = SizeWindow(c.h, c.v, c.lock, c.sx, c.sy, c.imageW, c.imageH);
    EXPECT_EQ(w.width, c.wantW) << c.what;
    EXPECT_EQ(w.height, c.wantH) << c.what;
    EXPECT_EQ(w.radiusX, c.wantW / 2) << c.what;
    EXPECT_EQ(w.radiusY, c.wantH / 2) << c.what;
    EXPECT_EQ(w.area, c.wantW * c.wantH) << c.what;
    EXPECT_EQ(w.identity, c.wantW == 1 && c.wantH == 1) << c.what;
  }
}

// A 33 x 21 picture with soft alpha, a transparent block and colours beyond 0..1 in float.
PixWorld SoftFixture() {
  PixWorld image(33, 21);
  std::mt19937 rng(7);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 33; ++x) {
      Pix& p = image.Line(y).pixels[x];
      const bool clear = x >= 20 && x < 29 && y >= 4 && y < 13;
      p.alpha = clear ? Level(0) : OfLevel(int(rng() % 256));
      for (int k = 1; k < 4; ++k) At(p, k) = OfLevel(int(rng() % 256));
      if constexpr (kFloat) {
        if (x == 3 && y == 3) p.red = 1.7f;
        if (x == 4 && y == 3) p.green = -0.4f;
      }
    }
  return image;
}

// A map over the fixture: 0 on the left, 1 on the right, a ramp between, one cell a touch
// above full.
std::unique_ptr<ChannelProcessMap> ChooserMap(int w, int h) {
  auto map = std::make_unique<ChannelProcessMap>(h, w, false, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double v = x < 6 ? 0.0 : x > 24 ? 1.0 : double((x * 7 + y * 3) % 19) / 18.0;
      map->Set(y, x, CellFor(v));
    }
  map->Set(10, 16, kFloat ? MapCell(1.02) : MapCell(1100));
  return map;
}

TEST(MedianRenderer, WeightedLowerMediansEqualDirectLoops) {
  const PixWorld source = SoftFixture();
  const auto map = ChooserMap(33, 21);
  struct Window {
    float h, v;
  };
  for (const Window& win : {Window{1, 1}, Window{2, 1}, Window{0, 3}, Window{5, 2}, Window{3, 5}, Window{16, 10},
                            Window{40, 40}})
    for (int use : {kChooserBias, kChooserBlend, kChooserBiasAndBlend, kChooserBiasAndReverseBlend}) {
      SCOPED_TRACE(testing::Message() << "radii " << win.h << ", " << win.v << " use " << use);
      Settings s;
      s.horizontal = win.h;
      s.vertical = win.v;
      s.chooserUse = use;
      const int ww = std::min(2 * int(win.h) + 1, 33) | 1, wh = std::min(2 * int(win.v) + 1, 21) | 1;
      const bool bias = use != kChooserBlend;
      const PixWorld got = Render(source, s, map.get());
      const PixWorld want = Reference(source, ww, wh, bias ? map.get() : nullptr);
      EXPECT_TRUE(SameBits(got, want)) << FirstDifference(got, want);
    }
}

// Without a map the chooser's use makes no difference; with "Bias" over a map of 0 every
// pixel weighs the same, transparent ones included.
TEST(MedianRenderer, BiasNeedsAMapAndAZeroMapWeighsAllAlike) {
  const PixWorld source = SoftFixture();
  Settings s;
  s.horizontal = 3;
  s.vertical = 2;
  s.chooserUse = kChooserBias;
  const PixWorld plain = Reference(source, 7, 5, nullptr);
  EXPECT_TRUE(SameBits(Render(source, s), plain));
  ChannelProcessMap zero(21, 33, false, true);
  zero.Fill(MapCell(0));
  PixWorld flat(33, 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 33; ++x) {
      flat.Line(y).pixels[x] = source.Line(y).pixels[x];
      flat.Line(y).pixels[x].alpha = OfLevel(255);
    }
  const PixWorld biased = Render(source, s, &zero);
  const PixWorld unweighted = Reference(flat, 7, 5, nullptr);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 33; ++x)
      for (int k = 1; k < 4; ++k)
        ASSERT_EQ(At(biased.Line(y).pixels[x], k), At(unweighted.Line(y).pixels[x], k)) << x << " " << y;
}

// A window of transparent pixels only copies the source colour with alpha 0.
TEST(MedianRenderer, TransparentWindowsKeepTheSourceColour) {
  const PixWorld source = SoftFixture();
  Settings s;
  s.horizontal = 2;
  s.vertical = 2;
  const PixWorld got = Render(source, s);
  for (int y = 6; y < 11; ++y)
    for (int x = 22; x < 27; ++x) {
      const Pix& p = got.Line(y).pixels[x];
      const Pix& q = source.Line(y).pixels[x];
      EXPECT_EQ(p.alpha, Level(0));
      EXPECT_EQ(p.red, q.red);
      EXPECT_EQ(p.green, q.green);
      EXPECT_EQ(p.blue, q.blue);
    }
}

// Float values above 1 count as level 255, below 0 (and NaN) as 0: the output stays in 0..1.
TEST(MedianRenderer, FloatValuesBeyondTheRangeAreHeldLevels) {
  if constexpr (!kFloat) GTEST_SKIP() << "float values only";
  PixWorld source(3, 1);
  const float values[3] = {1.7f, -0.4f, kNaN};
  for (int x = 0; x < 3; ++x) {
    Pix& p = source.Line(0).pixels[x];
    p.alpha = 1.0f;
    p.red = p.green = p.blue = values[x];
  }
  Settings s;
  s.horizontal = 1;
  const PixWorld got = Render(source, s);
  // Windows {1.7, 1.7, -0.4}, {1.7, -0.4, NaN}, {-0.4, NaN, NaN}: levels 255, 0, 0.
  const float want[3] = {1.0f * 255 * 0.003921569f, 0.0f, 0.0f};
  for (int x = 0; x < 3; ++x) EXPECT_EQ(got.Line(0).pixels[x].red, want[x]) << x;
}

TEST(MedianRenderer, SixteenBitValuesAboveFullScaleAreLevel255) {
  if constexpr (kFloat || k8Bit) GTEST_SKIP() << "16-bit values only";
  PixWorld source(3, 1);
  for (int x = 0; x < 3; ++x) {
    Pix& p = source.Line(0).pixels[x];
    p.alpha = Level(kBuildWhiteLevel);
    p.red = p.green = p.blue = Level(65535);
  }
  Settings s;
  s.horizontal = 1;
  const PixWorld got = Render(source, s);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(got.Line(0).pixels[x].red, Level(32768)) << x;
    EXPECT_EQ(got.Line(0).pixels[x].alpha, Level(32768)) << x;
  }
}

// "Channels": the chosen channels filtered, the others exactly the source's; items beyond the
// menu filter all four.
TEST(MedianRenderer, ChannelsLeaveTheOthersExactly) {
  const PixWorld source = SoftFixture();
  const PixWorld all = Reference(source, 5, 5, nullptr);
  const bool filtered[6][4] = {{true, true, true, true},   {false, true, true, true},  {false, true, false, false},
                               {false, false, true, false}, {false, false, false, true}, {true, false, false, false}};
  for (int channels : {0, 1, 2, 3, 4, 5, 6, 9, 255, -1}) {
    Settings s;
    s.channels = channels;
    s.lock = true;
    s.horizontal = 2;
    const PixWorld got = Render(source, s);
    const bool* f = channels >= 0 && channels < 6 ? filtered[channels] : filtered[0];
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 33; ++x)
        for (int k = 0; k < 4; ++k) {
          const Pix& from = (f[k] ? all : source).Line(y).pixels[x];
          ASSERT_EQ(At(got.Line(y).pixels[x], k), At(from, k)) << "channels " << channels << " at " << x << ","
                                                                  << y << " channel " << k;
        }
  }
}

// 1 x 1 and 0 x 0 images, a 1 x 1 window and a window wider than a tall thin image.
TEST(MedianRenderer, TinyImagesAndIdentityWindows) {
  PixWorld one(1, 1);
  one.Line(0).pixels[0].alpha = OfLevel(200);
  one.Line(0).pixels[0].red = OfLevel(17);
  Settings s;
  s.horizontal = 50;
  s.vertical = 50;
  EXPECT_TRUE(SameBits(Render(one, s), one));
  PixWorld none(0, 0);
  EXPECT_EQ(Render(none, s).GetWidth(), 0);
  const PixWorld soft = SoftFixture();
  s.horizontal = s.vertical = 0;
  EXPECT_TRUE(SameBits(Render(soft, s), soft));
  const PixWorld thin = OpaqueLevels(2, 300, 3);
  s.lock = false;
  s.horizontal = 7;
  s.vertical = 9;
  EXPECT_TRUE(SameBits(Render(thin, s), Reference(thin, 3, 19, nullptr)));
}

// Bands and the runs inside them meet anywhere: 1 and 16 workers, and no queue, agree with
// the direct loops on an image of several hundred rows and tiles of columns.
TEST(MedianRenderer, TheImageDoesNotDependOnTheWorkerCount) {
  const PixWorld source = OpaqueLevels(300, 203, 11);
  const auto map = ChooserMap(300, 203);
  for (int use : {kChooserBlend, kChooserBias}) {
    Settings s;
    s.horizontal = 5;
    s.vertical = 3;
    s.chooserUse = use;
    std::vector<PixWorld> runs;
    for (unsigned workers : {1u, 16u}) {
      MPSetProcessorsForTesting(workers);
      runs.push_back(Render(source, s, map.get()));
    }
    MPSetProcessorsForTesting(0);
    runs.push_back(Render(source, s, map.get(), false));
    EXPECT_TRUE(SameBits(runs[0], runs[1])) << FirstDifference(runs[0], runs[1]);
    EXPECT_TRUE(SameBits(runs[0], runs[2])) << FirstDifference(runs[0], runs[2]);
    const PixWorld want = Reference(source, 11, 7, use == kChooserBias ? map.get() : nullptr);
    EXPECT_TRUE(SameBits(runs[0], want)) << FirstDifference(runs[0], want);
  }
}

}  // namespace
