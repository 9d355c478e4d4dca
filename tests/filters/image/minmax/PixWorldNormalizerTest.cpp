// The float build's normaliser around the MinMax renderer: which images it maps into 0..1, the
// range it finds, and the round trip of a filtered image whose colours leave 0..1.
#include <gtest/gtest.h>

#include "image/BuildPixel.h"

#if defined(KRV_BUILD_FLOAT)

#include <cmath>
#include <limits>
#include <random>

#include "MinMaxReference.h"
#include "filters/image/minmax/PixWorldNormalizer.h"

namespace {

using namespace minmaxtest;

// Random colours from low to high with alpha in 0..1. The first red and the last blue are then set
// to low and high, because the distribution excludes its upper end and the tests compare the range
// exactly.
PixWorld Colours(int w, int h, float low, float high, unsigned seed) {
  PixWorld image(w, h);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(low, high), a(0.0f, 1.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.Line(y).pixels[x] = PixFloat{{a(rng), u(rng), u(rng), u(rng)}};
  image.Line(0).pixels[0].red = low;
  image.Line(h - 1).pixels[w - 1].blue = high;
  return image;
}

TEST(PixWorldNormalizer, RangesItFinds) {
  struct Case {
    const char* what;
    float low, high;
    bool needed;
    float minimum, range;
  };
  // The range takes in 0 even if no colour comes near it: a picture of nothing but 2.0 gets
  // minimum 0 and range 2, not a range of zero width. For -0.5 .. 2.0 the range is 2.0 + 0.5 =
  // 2.5.
  const Case cases[] = {
      {"within 0..1", 0.0f, 1.0f, false, 0.0f, 1.0f},
      {"-0.5 .. 2.0", -0.5f, 2.0f, true, -0.5f, 2.5f},
      {"0 .. 4", 0.0f, 4.0f, true, 0.0f, 4.0f},
      {"all 2.0", 2.0f, 2.0f, true, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    const PixWorld source = Colours(17, 9, c.low, c.high, 3);
    PixWorld dest(17, 9);
    PixWorldNormalizer n(source, dest);
    n.InitAndNormalize();
    EXPECT_EQ(n.IsNeeded(), c.needed) << c.what;
    if (!c.needed) {
      // When nothing is mapped, the normaliser must hand out the caller's own images, so the
      // addresses are compared and not the pixels.
      EXPECT_EQ(&n.Source(), &source) << c.what;
      EXPECT_EQ(&n.Dest(), &dest) << c.what;
      continue;
    }
    EXPECT_EQ(n.Minimum(), c.minimum) << c.what;
    EXPECT_EQ(n.Range(), c.range) << c.what;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 17; ++x) {
        const PixFloat p = n.Source().Line(y).pixels[x];
        // Alpha is never normalised.
        EXPECT_EQ(p.alpha, source.Line(y).pixels[x].alpha);
        for (float v : {p.red, p.green, p.blue}) {
          EXPECT_GE(v, 0.0f);
          EXPECT_LE(v, 1.0f);
        }
      }
  }
}

// Alpha beyond 0..1 and non-finite colours do not widen the range for the other pixels.
TEST(PixWorldNormalizer, AlphaAndNonFiniteSamplesLeaveTheRange) {
  PixWorld source = Colours(8, 4, 0.0f, 1.0f, 5);
  source.Line(1).pixels[1].alpha = 7.0f;
  PixWorld dest(8, 4);
  PixWorldNormalizer within(source, dest);
  within.InitAndNormalize();
  EXPECT_FALSE(within.IsNeeded());
  // 3.0 is the largest finite colour, so the range becomes 3; the infinity and the NaN set next
  // must not count.
  source.Line(2).pixels[3].red = 3.0f;
  source.Line(2).pixels[4].green = std::numeric_limits<float>::infinity();
  source.Line(3).pixels[4].blue = std::numeric_limits<float>::quiet_NaN();
  PixWorldNormalizer n(source, dest);
  n.InitAndNormalize();
  EXPECT_TRUE(n.IsNeeded());
  EXPECT_EQ(n.Minimum(), 0.0f);
  EXPECT_EQ(n.Range(), 3.0f);
}

// Filtered in 0..1 and mapped back: values above 1 stay, on steps of range / 4096.
TEST(PixWorldNormalizer, RoundTripKeepsTheRange) {
  const PixWorld source = Colours(23, 13, -0.5f, 2.0f, 7);
  PixWorld dest(23, 13);
  PixWorldNormalizer n(source, dest);
  n.InitAndNormalize();
  ASSERT_TRUE(n.IsNeeded());
  Settings s;
  s.operation = kOperationMaximum;
  s.channel = kChannelRGB;
  s.horizontal = s.vertical = 1.0f;
  MinMaxHost host;
  KeyFrame key(&host);
  Fill(key, s);
  MinMaxRenderer(&host, key, n.Source(), n.Dest(), 1.0f, 1.0f).Render();
  // The order matters: InitAndNormalize prepares Source and Dest, Render fills Dest, and this call
  // maps the result back into the caller's dest, which is read only afterwards.
  n.ExpandNormalizedDest();
  const PixWorld inside = Extreme(n.Source(), 3, 3, true, kChannelRGB);
  bool aboveOne = false;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 23; ++x) {
      const PixFloat got = dest.Line(y).pixels[x];
      EXPECT_EQ(got.alpha, source.Line(y).pixels[x].alpha);
      const PixFloat want = inside.Line(y).pixels[x];
      for (int k = 1; k < 4; ++k) {
        const double v = At(got, k);
        // The way back is value * range + minimum, so a filtered 1.0 becomes 1.0 * 2.5 - 0.5 =
        // 2.0.
        EXPECT_NEAR(v, double(At(want, k)) * 2.5 - 0.5, 1e-6);
        // Undoes that mapping and counts in steps of 1/4096; a nearly whole number shows that the
        // sample came off a histogram level.
        const double steps = (v + 0.5) / 2.5 * 4096.0;
        EXPECT_NEAR(steps, std::round(steps), 1e-3);
        aboveOne = aboveOne || v > 1.0;
      }
    }
  // Makes sure the loop met colours above 1; without them the round trip would show nothing about
  // the wider range.
  EXPECT_TRUE(aboveOne);
  EXPECT_EQ(dest.Line(12).pixels[22].blue, 2.0f);
}

}  // namespace

#endif
