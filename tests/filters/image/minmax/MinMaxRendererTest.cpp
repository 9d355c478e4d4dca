// The MinMax renderer against brute-force window extremes in every depth: erosion, dilation,
// opening and closing for every channel choice and many window sizes, the blend of the two
// window sizes of a fractional radius, the widths worked by hand, the levels the histograms
// keep, damaged settings and samples, and the job queue's split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "MinMaxReference.h"
#include "compat/Multiprocessing.h"

namespace {

using namespace minmaxtest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Computes the window sizes for radii h and v on blank w x height images and returns them without
// rendering. The radii go straight to the renderer's constructor; the smoother flag travels
// through the key frame.
MinMaxParams Widths(float h, float v, bool smoother, int w = 37, int height = 23) {
  MinMaxHost host;
  KeyFrame key(&host);
  Settings s;
  s.smoother = smoother;
  Fill(key, s);
  PixWorld source(w, height), dest(w, height);
  MinMaxRenderer renderer(&host, key, source, dest, h, v);
  MinMaxParams p;
  renderer.SetupFilterWidths(p, false);
  return p;
}

// Without smoother the radius rounds to the nearest whole number, halves up, and a whole radius r
// spans 2r + 1 pixels: 1.5 becomes 2 and spans 5. With smoother the whole part gives the narrow
// window and the next odd size the wide one: 2.5 gives 5 and 7 with fraction 0.5.
TEST(MinMaxWidths, TableOfRadii) {
  struct Case {
    const char* what;
    float radius;
    bool smoother;
    int extent;
    int width, wide;
    bool interpolation;
    float fraction;
  };
  // Radius 30 asks for 61 pixels; an extent of 22 holds it to 22, and 22 | 1 makes 23, so the
  // window keeps a centre pixel. A wide window of 7 fits an extent of 7, but at extent 6 it falls
  // back to the narrow 5 and blending is off. NaN and negative radii end as one pixel, infinity as
  // the clamped extent.
  const Case cases[] = {
      {"radius 3", 3.0f, false, 37, 7, 7, false, 0.0f},
      {"radius 3 at half resolution", 1.5f, false, 37, 5, 5, false, 0.0f},
      {"2.5 smoother", 2.5f, true, 37, 5, 7, true, 0.5f},
      {"2.5 without smoother rounds", 2.5f, false, 37, 7, 7, false, 0.0f},
      {"2.99999 smoother counts as whole", 2.99999f, true, 37, 7, 7, false, 0.0f},
      {"3.0002 smoother interpolates", 3.0002f, true, 37, 7, 9, true, 0.0002f},
      {"wide window beyond the image", 2.5f, true, 6, 5, 5, false, 0.5f},
      {"wide window just fits", 2.5f, true, 7, 5, 7, true, 0.5f},
      {"window clamped to the image and made odd", 30.0f, false, 22, 23, 23, false, 0.0f},
      {"window clamped to an odd image", 30.0f, false, 23, 23, 23, false, 0.0f},
      {"below 0.5", 0.49f, false, 37, 1, 1, false, 0.0f},
      {"0.3 smoother", 0.3f, true, 37, 1, 3, true, 0.3f},
      {"zero", 0.0f, true, 37, 1, 1, false, 0.0f},
      {"NaN", kNaN, true, 37, 1, 1, false, 0.0f},
      {"negative", -4.0f, false, 37, 1, 1, false, 0.0f},
      {"infinite", kInf, false, 22, 23, 23, false, 0.0f},
      {"1e30", 1e30f, true, 23, 23, 23, false, 0.0f},
  };
  for (const Case& c : cases) {
    // The same rule horizontally (over the width) and vertically (over the height).
    const MinMaxParams h = Widths(c.radius, 0.0f, c.smoother, c.extent, 40);
    EXPECT_EQ(h.mHorizontalWidth, c.width) << c.what;
    EXPECT_EQ(h.mHorizontalWideWidth, c.wide) << c.what;
    EXPECT_EQ(h.mHorizontalInterpolation, c.interpolation) << c.what;
    if (c.interpolation) {
      EXPECT_NEAR(h.mHorizontalFraction, c.fraction, 1e-6f) << c.what;
    }
    const MinMaxParams v = Widths(0.0f, c.radius, c.smoother, 40, c.extent);
    EXPECT_EQ(v.mVerticalWidth, c.width) << c.what;
    EXPECT_EQ(v.mVerticalWideWidth, c.wide) << c.what;
    EXPECT_EQ(v.mVerticalInterpolation, c.interpolation) << c.what;
  }
}

// An extent of 0 still has to give width 1, the smallest odd window, and no blend, although both
// radii are large and 4.5 is fractional. Render must then return false with no pixel to read or
// write.
TEST(MinMaxWidths, AnImageWithoutPixelsGivesOnePixelWindows) {
  MinMaxHost host;
  KeyFrame key(&host);
  Settings s;
  s.smoother = true;
  Fill(key, s);
  PixWorld empty, dest;
  MinMaxRenderer renderer(&host, key, empty, dest, 4.5f, 6.0f);
  MinMaxParams p;
  renderer.SetupFilterWidths(p, false);
  EXPECT_EQ(p.mHorizontalWidth, 1);
  EXPECT_EQ(p.mVerticalWidth, 1);
  EXPECT_FALSE(p.mHorizontalInterpolation);
  EXPECT_FALSE(p.mVerticalInterpolation);
  EXPECT_FALSE(renderer.Render());
}

// Window sizes as radii: a whole radius r gives 2r + 1.
struct Window {
  int w, h;
};
// A window beyond the image holds its extent, made odd.
int Held(int window, int extent) { return std::min(window, extent) | 1; }
// The sizes are odd, so halving one to a radius and taking 2r + 1 gives it back: 31 / 2 = 15 and 2
// * 15 + 1 = 31. The last three exceed the 37 x 23 image in at least one direction; 81 x 81 is
// held to 37 x 23.
const Window kWindows[] = {{1, 3}, {3, 1}, {3, 3}, {5, 3}, {7, 9}, {1, 17}, {31, 17}, {15, 1}, {37, 23},
                           {45, 5}, {3, 61}, {81, 81}};

TEST(MinMaxRenderer, ErosionAndDilationEqualTheWindowExtremes) {
  const PixWorld source = RandomImage(37, 23, 7);
  for (int channel = 0; channel < 6; ++channel)
    for (bool maximum : {false, true})
      for (const Window& win : kWindows) {
        Settings s;
        s.channel = channel;
        s.operation = maximum ? kOperationMaximum : kOperationMinimum;
        s.horizontal = float(win.w / 2);
        s.vertical = float(win.h / 2);
        const PixWorld got = Render(source, s);
        // The reference takes the held size, while the renderer got the full radius and must clamp
        // by itself: 3 x 61 is passed as radii 1 and 30 and compared with a 3 x 23 window.
        const PixWorld want = Extreme(source, Held(win.w, 37), Held(win.h, 23), maximum, channel);
        EXPECT_TRUE(SameBits(got, want)) << "channel " << channel << (maximum ? " max " : " min ") << win.w << "x"
                                         << win.h << ": " << FirstDifference(got, want);
      }
}

TEST(MinMaxRenderer, OpeningAndClosingEqualTheWindowExtremesInTurn) {
  const PixWorld source = RandomImage(37, 23, 11);
  for (int channel = 0; channel < 6; ++channel)
    for (bool opening : {true, false})
      for (const Window& win : kWindows) {
        Settings s;
        s.channel = channel;
        s.operation = opening ? kOperationMinThenMax : kOperationMaxThenMin;
        s.horizontal = float(win.w / 2);
        s.vertical = float(win.h / 2);
        const PixWorld got = Render(source, s);
        const int ww = Held(win.w, 37), wh = Held(win.h, 23);
        // The inner call is the first pass. For an opening, !opening is false, so it takes the
        // minimum, and the outer call takes the maximum of that result; a closing runs the other
        // way round. Both passes use the same held window.
        const PixWorld want = Extreme(Extreme(source, ww, wh, !opening, channel), ww, wh, opening, channel);
        EXPECT_TRUE(SameBits(got, want)) << "channel " << channel << (opening ? " open " : " close ") << win.w
                                         << "x" << win.h << ": " << FirstDifference(got, want);
      }
}

// A bright rectangle larger than the window on dark ground with bright specks narrower than
// it: the opening removes the specks and gives the rectangle back; the closing fills dark holes.
TEST(MinMaxRenderer, OpeningKeepsLargeShapesAndRemovesSmallDetail) {
  // Dark has to be a level the histograms keep, or the expected images would miss by a rounding
  // step: 0.0625 is 256 / 4096 in float, and 2048 is a multiple of 8 in 16-bit.
  const Level white = BuildTraits::kWhite, dark = k8Bit ? Level(16) : kFloat ? Level(0.0625f) : Level(2048);
  PixWorld ground(37, 23), holes(37, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      // The rectangle is 22 x 15, so the 5 x 7 window set below fits inside it and the opening can
      // restore it.
      const bool inside = x >= 8 && x < 30 && y >= 4 && y < 19;
      // One speck is 1 x 1 and the other 1 x 3. Both are smaller than the window, so a window over
      // them also meets dark ground and the minimum erases them.
      const bool speck = (x == 3 && y == 3) || (x == 33 && y >= 10 && y < 13);
      const Level v = inside || speck ? white : dark;
      ground.Line(y).pixels[x] = Pix{{white, v, v, v}};
      const bool hole = (x == 15 && y == 10) || (x >= 20 && x < 22 && y == 14);
      const Level u = hole ? dark : white;
      holes.Line(y).pixels[x] = Pix{{white, u, u, u}};
    }
  PixWorld shapesOnly = Copy(ground);
  for (int y = 0; y < 23; ++y)
    for (int x : {3, 33})
      if ((x == 3 && y == 3) || (x == 33 && y >= 10 && y < 13)) shapesOnly.Line(y).pixels[x] = Pix{{white, dark, dark, dark}};
  PixWorld filled(37, 23);
  filled.Fill(ShortRect{0, 0, 23, 37}, Pix{{white, white, white, white}});
  Settings s;
  s.channel = kChannelRGB;
  s.horizontal = 2.0f;
  s.vertical = 3.0f;
  s.operation = kOperationMinThenMax;
  EXPECT_TRUE(SameBits(Render(ground, s), shapesOnly)) << FirstDifference(Render(ground, s), shapesOnly);
  s.operation = kOperationMaxThenMin;
  EXPECT_TRUE(SameBits(Render(holes, s), filled)) << FirstDifference(Render(holes, s), filled);
}

// A one-dimensional extreme of windows ww x wh of the kept levels (for the interpolated plans,
// whose blends leave the levels the histograms keep).
PixWorld Step(const PixWorld& image, int ww, int wh, bool maximum, int channel) {
  return Extreme(image, ww, wh, maximum, channel);
}

TEST(MinMaxRenderer, FractionalRadiiBlendTheTwoWindowSizes) {
  const PixWorld source = RandomImage(37, 23, 5);
  struct Case {
    const char* what;
    int operation;
    float h, v;
  };
  const Case cases[] = {
      {"max 2.5 x 2.5", kOperationMaximum, 2.5f, 2.5f},
      {"min 1.25 x 4", kOperationMinimum, 1.25f, 4.0f},
      {"max 3 x 0.75", kOperationMaximum, 3.0f, 0.75f},
      {"open 2.5 x 0", kOperationMinThenMax, 2.5f, 0.0f},
      {"close 0 x 3.5", kOperationMaxThenMin, 0.0f, 3.5f},
      {"open 2.5 x 3", kOperationMinThenMax, 2.5f, 3.0f},
      {"close 1.5 x 2.25", kOperationMaxThenMin, 1.5f, 2.25f},
      {"open 2 x 1.5", kOperationMinThenMax, 2.0f, 1.5f},
  };
  for (int channel : {int(kChannelRGBA), int(kChannelGreen), int(kChannelAlpha)})
    for (const Case& c : cases) {
      Settings s;
      s.channel = channel;
      s.operation = c.operation;
      s.horizontal = c.h;
      s.vertical = c.v;
      s.smoother = true;
      const int hn = int(c.h), vn = int(c.v);
      // The cases use fractions with exact binary values (0.25, 0.5, 0.75), so this subtraction
      // loses nothing and the results can be compared bit for bit. Radius 1.25 gives hn = 1, hf =
      // 0.25 and windows of 3 and 5.
      const float hf = c.h - float(hn), vf = c.v - float(vn);
      const bool hi = hf != 0.0f, vi = vf != 0.0f;
      const int hw = 2 * hn + 1, vw = 2 * vn + 1;
      // The row and the column steps of each pass: both sizes blended where the radius is not whole.
      auto rows = [&](const PixWorld& in, bool maximum, int width, bool interpolate) {
        return interpolate ? Blend(Step(in, width + 2, 1, maximum, channel), Step(in, width, 1, maximum, channel), hf)
                           : Step(in, width, 1, maximum, channel);
      };
      auto columns = [&](const PixWorld& in, bool maximum) {
        return vi ? Blend(Step(in, 1, vw + 2, maximum, channel), Step(in, 1, vw, maximum, channel), vf)
                  : Step(in, 1, vw, maximum, channel);
      };
      auto columnsTwice = [&](const PixWorld& in, bool firstMax) {
        if (!vi) return Step(Step(in, 1, vw, firstMax, channel), 1, vw, !firstMax, channel);
        // Both passes run to the end at one size before the two sizes are blended. Blending after
        // the first pass would give other numbers, since the extreme of a blend is in general not
        // the blend of the extremes.
        return Blend(Step(Step(in, 1, vw + 2, firstMax, channel), 1, vw + 2, !firstMax, channel),
                     Step(Step(in, 1, vw, firstMax, channel), 1, vw, !firstMax, channel), vf);
      };
      auto rowsTwice = [&](const PixWorld& in, bool firstMax) {
        if (!hi) return Step(Step(in, hw, 1, firstMax, channel), hw, 1, !firstMax, channel);
        return Blend(Step(Step(in, hw + 2, 1, firstMax, channel), hw + 2, 1, !firstMax, channel),
                     Step(Step(in, hw, 1, firstMax, channel), hw, 1, !firstMax, channel), hf);
      };
      // A direction takes part if its window spans more than one pixel or it interpolates: a
      // smoother radius of 0.75 has a narrow window of 1 but still blends it with 3.
      const bool horizontal = hi || hw != 1, vertical = vi || vw != 1;
      PixWorld want;
      if (c.operation <= kOperationMaximum) {
        const bool maximum = c.operation == kOperationMaximum;
        want = columns(rows(source, maximum, hw, hi), maximum);
      } else {
        const bool firstMax = c.operation == kOperationMaxThenMin;
        // Opening and closing leave out the passes of an idle direction: "open 2.5 x 0" runs rows
        // only, "close 0 x 3.5" columns only.
        if (!vertical) {
          want = rowsTwice(source, firstMax);
        } else if (!horizontal) {
          want = columnsTwice(source, firstMax);
        } else {
          // Three passes at each horizontal size, blended at the end.
          auto plan = [&](int width) {
            // Rows of the first extreme, both column extremes, then rows of the second. The column
            // extremes can stand together because a rectangle's extreme is the same whether rows
            // or columns go first.
            return Step(columnsTwice(Step(source, width, 1, firstMax, channel), firstMax), width, 1, !firstMax,
                        channel);
          };
          want = hi ? Blend(plan(hw + 2), plan(hw), hf) : plan(hw);
        }
      }
      const PixWorld got = Render(source, s);
      EXPECT_TRUE(SameBits(got, want)) << c.what << ", channel " << channel << ": " << FirstDifference(got, want);
    }
}

// Radius 2.5 lies halfway between the 5- and the 7-pixel results; 2.99999 is the 7-pixel one.
TEST(MinMaxRenderer, HalfwayAndAlmostWholeRadii) {
  const PixWorld source = RandomImage(37, 23, 3);
  Settings s;
  s.smoother = true;
  s.horizontal = s.vertical = 2.99999f;
  // The settings name no operation or channel here; the expected image relies on their defaults
  // being Maximum on RGBA.
  EXPECT_TRUE(SameBits(Render(source, s), Extreme(source, 7, 7, true, kChannelRGBA)));
  s.horizontal = 2.5f;
  s.vertical = 0.0f;
  const PixWorld halfway = Blend(Extreme(source, 7, 1, true, kChannelRGBA), Extreme(source, 5, 1, true, kChannelRGBA), 0.5f);
  EXPECT_TRUE(SameBits(Render(source, s), halfway));
}

// Both radii round to 0, so the samples must come back untouched. In float one sample is moved off
// the 1/4096 levels (0.123456 * 4096 is about 505.68); a trip through the histograms would have
// rounded it.
TEST(MinMaxRenderer, RadiiBelowHalfAPixelCopyTheSource) {
  PixWorld source = RandomImage(37, 23, 9);
  if constexpr (kFloat) source.Line(4).pixels[5].red = 0.123456f;  // off the histograms' levels
  Settings s;
  s.horizontal = 0.49f;
  s.vertical = 0.2f;
  EXPECT_TRUE(SameBits(Render(source, s), source));
}

// Results land on the levels the histograms keep: 1/4096 in float, whole bytes in 8-bit,
// multiples of 8 in 16-bit.
TEST(MinMaxRenderer, ResultsAreQuantisedToTheHistogramLevels) {
  PixWorld source(9, 5);
  Pix p{};
  // The image is one colour, so each extreme equals the input and only the rounding is left to
  // see. Float rounds to the nearest step: 0.3 * 4096 = 1228.8 gives 1229. 16-bit rounds down:
  // 1001 gives 1000 and 7 gives 0.
  if constexpr (kFloat) p = Pix{{Level(0.3f), Level(0.3f), Level(0.70001f), Level(1.0f / 8192.0f)}};
  else if constexpr (k8Bit) p = Pix{{77, 77, 178, 1}};
  else p = Pix{{Level(1001), Level(1001), Level(22943), 7}};
  source.Fill(ShortRect{0, 0, 5, 9}, p);
  Settings s;
  s.horizontal = 2.0f;
  const PixWorld got = Render(source, s);
  const Pix q = got.Line(2).pixels[4];
  for (int k = 0; k < 4; ++k) EXPECT_EQ(At(q, k), Kept(At(p, k))) << "channel " << k;
  if constexpr (kFloat) {
    EXPECT_EQ(q.red, 1229.0f / 4096.0f);
    EXPECT_EQ(q.blue, 1.0f / 4096.0f);  // 0.5 bins round up
  } else if constexpr (!k8Bit) {
    EXPECT_EQ(q.red, 1000);
    EXPECT_EQ(q.blue, 0);
  }
}

// Samples outside the histograms' range (alpha is never normalised; NaN passes every range
// check) are held to its ends instead of counting outside it.
TEST(MinMaxRenderer, OutOfRangeSamplesAreHeldToTheHistogram) {
  PixWorld source = RandomImage(13, 9, 2);
  Pix* row = source.Line(4).pixels;
  // The 5, -3 and NaN try alpha, the infinities try the colours. 1.002 is above 1 yet still in
  // range: 1.002 * 4096 is about 4104, under the top level 4111.
  if constexpr (kFloat) {
    row[2].alpha = 5.0f;
    row[6].alpha = -3.0f;
    row[9].alpha = kNaN;
    row[10].red = kInf;
    row[11].green = -kInf;
    row[12].blue = 1.002f;  // inside the top coarse bin
  } else if constexpr (!k8Bit) {
    row[2].alpha = 65535;
    row[10].red = 40000;
  }
  for (int operation = 0; operation < 4; ++operation)
    for (float radius : {0.0f, 1.0f, 3.0f}) {
      Settings s;
      s.operation = operation;
      s.horizontal = radius;
      s.vertical = 1.0f;
      const PixWorld got = Render(source, s);
      const bool opening = operation == kOperationMinThenMax, maximum = operation == kOperationMaximum;
      const int w = 2 * int(radius) + 1;
      const PixWorld want = operation <= kOperationMaximum
                                ? Extreme(source, w, 3, maximum, kChannelRGBA)
                                : Extreme(Extreme(source, w, 3, !opening, kChannelRGBA), w, 3, opening, kChannelRGBA);
      EXPECT_TRUE(SameBits(got, want)) << "operation " << operation << " radius " << radius << ": "
                                       << FirstDifference(got, want);
    }
  if constexpr (kFloat) {
    Settings s;
    s.horizontal = 1.0f;
    const PixWorld got = Render(source, s);
    EXPECT_EQ(got.Line(4).pixels[2].alpha, 4111.0f / 4096.0f);
    // Column 12 lies in the 3-pixel window around column 11, so its 1.002 is the maximum there and
    // comes back rounded to a level, not cut to 1.
    EXPECT_EQ(got.Line(4).pixels[11].blue, Kept(1.002f));
  }
}

// Items beyond the menus (a damaged project) copy the source; so do images of one pixel or none.
TEST(MinMaxRenderer, DamagedItemsAndTinyImages) {
  PixWorld source = RandomImage(11, 7, 4);
  if constexpr (kFloat) source.Line(3).pixels[3].green = 0.1234567f;
  // Operations run from 0 to 3 and channels from 0 to 5, so 4 is a damaged operation but a valid
  // channel, which would be filtered; the copy check for channels therefore skips it.
  for (int item : {-1, 4, 6, 100, 255}) {
    Settings s;
    s.horizontal = s.vertical = 3.0f;
    s.operation = item;
    EXPECT_TRUE(SameBits(Render(source, s), source)) << "operation " << item;
    s.operation = kOperationMaximum;
    s.channel = item >= 4 && item < 6 ? kChannelRGB : item;
    if (item >= 4 && item < 6) continue;
    EXPECT_TRUE(SameBits(Render(source, s), source)) << "channel " << item;
  }
  const PixWorld one = RandomImage(1, 1, 8);
  for (int operation = 0; operation < 4; ++operation)
    for (bool smoother : {false, true}) {
      Settings s;
      s.operation = operation;
      s.smoother = smoother;
      s.horizontal = s.vertical = 5.5f;
      EXPECT_TRUE(SameBits(Render(one, s), Extreme(one, 1, 1, true, kChannelRGBA))) << operation;
      const PixWorld none;
      Render(none, s);
    }
}

// Sixteen workers give the very pixels of one, in each plan, with and without interpolation.
TEST(MinMaxRenderer, SixteenWorkersMatchOne) {
  // Neither side divides by 16 (301 = 16 * 18 + 13, 187 = 16 * 11 + 11), so whole rows or columns
  // cannot be shared out equally among sixteen workers.
  const PixWorld source = RandomImage(301, 187, 12);
  struct Case {
    int operation;
    float h, v;
  };
  // Two single extremes, a rows-only opening, a columns-only closing, and two cases with both
  // directions. Without smoother the fractional radii round, so 3.5 gives 9 pixels; with it, 7 and
  // 9 are blended.
  const Case cases[] = {{kOperationMaximum, 4.0f, 6.0f},    {kOperationMinimum, 3.5f, 2.25f},
                        {kOperationMinThenMax, 5.0f, 0.0f}, {kOperationMaxThenMin, 0.0f, 4.5f},
                        {kOperationMinThenMax, 3.0f, 7.0f}, {kOperationMaxThenMin, 2.5f, 3.5f}};
  for (const Case& c : cases)
    for (bool smoother : {false, true}) {
      Settings s;
      s.operation = c.operation;
      s.horizontal = c.h;
      s.vertical = c.v;
      s.smoother = smoother;
      MPSetProcessorsForTesting(1);
      const PixWorld one = Render(source, s);
      MPSetProcessorsForTesting(16);
      const PixWorld sixteen = Render(source, s);
      // The processor count stays in force until it is set again, so it goes back to 0 before the
      // last render and the tests that follow.
      MPSetProcessorsForTesting(0);
      const PixWorld calling = Render(source, s, false);
      EXPECT_TRUE(SameBits(one, sixteen)) << c.operation << " " << c.h << "x" << c.v << " smoother " << smoother;
      EXPECT_TRUE(SameBits(one, calling)) << c.operation << " " << c.h << "x" << c.v << " smoother " << smoother;
    }
}

}  // namespace
