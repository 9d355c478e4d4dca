/*
 * Renders small images through LevelsGamma and compares the result pixel by pixel with a curve
 * computed independently in double precision. Source supplies the pixels, RunLevels scales the
 * fractional levels to the build and renders, and Reference gives the expected value, to be met
 * within Tolerance. Further tests cover the limit rectangle, channel choices, skipping, host
 * stops, unequal sizes and a failing row buffer. That last one replaces a static allocator, which
 * has to be put back before another test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "FilterTestSupport.h"
#include "params/ParamsTestHost.h"
#include "pixelops/filter/LevelsGamma.h"
#include "pixelops/filter/PixelFilter.h"
#include "platform/streams/LException.h"

// The levels curve against the formula evaluated directly at every pixel, in each depth.
namespace {

using namespace FilterTest;

struct Levels {
  double inBlack, inWhite, gamma, outBlack, outWhite;  // fractions of full
  // Clipping for each end: 0 holds the curve at the output level, 1 lets it run on, 2 holds it in
  // integer builds only. Alpha ignores both and is held at either end.
  int low, high;
};

// The curve at one channel value, on the build's scale, straight from the formula.
double Formula(const Levels& l, double v, bool alpha) {
  const double b = l.inBlack * kFull, w = l.inWhite * kFull, ob = l.outBlack * kFull, ow = l.outWhite * kFull;
  const double g = l.gamma > 0.01 ? l.gamma : 0.01;
  double range = w - b;
  // Keeps the division below defined when black equals white. With both ends clipped no value gets
  // that far: each is either at or below black, which is tested first, or above white.
  if (range == 0) range = 0.01 * kFull;
  if constexpr (kFloatBuild) {
    if (ow == ob) return ob;
    if (v <= b && (alpha || l.low == 0)) return ob;
    if (v >= w && (alpha || l.high == 0)) return ow;
  } else {
    // Eight neighbouring values share one result in the deeper integer builds: 1003 becomes 1000.
    // This comes before the end tests, so they see the rounded value too.
    if (!k8BitBuild) v = double((long(v) >> 3) * 8);
    // Held ends are truncated while the curve is rounded: an output black of 12.75 gives 12 here,
    // but a curve value of 12.75 gives 13.
    if (v <= b && (alpha || l.low == 0 || l.low == 2)) return std::trunc(ob);
    if (v >= w && (alpha || l.high == 0 || l.high == 2)) return std::trunc(ow);
  }
  // The absolute range keeps the sign of x tied to the side of black that v lies on, even when
  // black is above white.
  const double x = (v - b) / std::fabs(range);
  // A negative base with a fractional exponent would give not-a-number, so below black the power
  // is taken of -x and subtracted. With outputs 0.1 and 0.9, gamma 1 and x = -0.5 this gives 0.1 -
  // 0.5 * 0.8 = -0.3, which integer builds then limit to 0.
  double out = x > 0 ? ob + std::pow(x, 1 / g) * (ow - ob) : ob - std::pow(-x, 1 / g) * (ow - ob);
  if constexpr (!kFloatBuild) out = std::clamp(std::trunc(out + 0.5), 0.0, kFull);
  return out;
}

// The float build reads colours within -0.5 .. 1.5 between the formula's values at the
// 4097 nodes i / 2048 - 0.5, and alpha at node floor(4096 a); everything else exactly.
double Reference(const Levels& l, double v, bool alpha = false) {
  if constexpr (kFloatBuild) {
    if (alpha) return Formula(l, std::floor(std::clamp(v, 0.0, 1.0) * 4096) / 4096, true);
    if (v >= -0.5 && v < 1.5) {
      // For 0.3, p is 1638.4, so nodes 1638 and 1639 are mixed 0.6 to 0.4. The upper bound is
      // exclusive because k + 1 must not pass the last node, 4096: 1.4999 still lands between 4095
      // and 4096, while 1.5 goes to the plain formula.
      const double p = (float(v) + 0.5f) * 2048.0f, k = std::floor(p), f = p - k;
      return Formula(l, k / 2048 - 0.5, false) * (1 - f) + Formula(l, (k + 1) / 2048 - 0.5, false) * f;
    }
  }
  return Formula(l, v, alpha);
}

// Integer results may be one channel value off, float results an absolute 0.0015.
double Tolerance() { return kFloatBuild ? 1.5e-3 : 1.0; }

// Returns what LevelsGamma returns: false after a full render, true when the host stopped it. A
// null limit means the whole image, and a skip of 0 applies the curve.
bool RunLevels(const PixWorld& src, const PixWorld& dst, const Levels& l, OutputChannelChoice choice,
         const ShortRect* limit = nullptr, float skip = 0, Host* host = nullptr) {
  return LevelsGamma(host, src, dst, dst, nullptr, skip, float(l.inBlack * kFull), float(l.inWhite * kFull),
                     float(l.gamma), float(l.outBlack * kFull), float(l.outWhite * kFull), choice, 0, nullptr, limit,
                     l.low, l.high);
}

// Every colour value of the ramp, plus values beyond 0..1 in the float build.
PixWorld Source(int w = 37, int h = 29) {
  PixWorld src(w, h);
  FillWorld(src, RampPixel);
  if constexpr (kFloatBuild) {
    const float extra[] = {-0.6f, -0.5f, 1.5f, 1.7f, -0.2f, 1.2f, 1.4999f, -0.4999f};
    for (int i = 0; i < 8; ++i) At(src, i, 0).red = extra[i];
  }
  return src;
}

TEST(LevelsGamma, ColourCurveMatchesTheFormulaAtEveryPixel) {
  const Levels cases[] = {
      {0, 1, 1, 0, 1, 0, 0},             // identity
      {0.1, 0.9, 2.2, 0.05, 0.95, 0, 0},  // gamma brightens
      {0.2, 0.7, 0.4, 0, 1, 0, 0},        // gamma darkens
      {0.2, 0.7, 1.6, 0.1, 0.9, 1, 1},    // extended at both ends (mirrored below black)
      {0.1, 0.9, 1.0, 1.0, 0.0, 0, 0},    // inverted output
      {0.25, 0.25, 1.0, 0.0, 1.0, 0, 0},  // no input range (black on a table node)
      {0.1, 0.9, 1.3, 0.4, 0.4, 0, 0},    // no output range: every colour the output black
  };
  const PixWorld src = Source();
  for (const Levels& l : cases) {
    PixWorld dst(src.GetWidth(), src.GetHeight());
    EXPECT_FALSE(RunLevels(src, dst, l, kOutputAllColours));
    for (int y = 0; y < src.GetHeight(); ++y)
      for (int x = 0; x < src.GetWidth(); ++x) {
        const Pix s = At(src, x, y), d = At(dst, x, y);
        ASSERT_EQ(d.alpha, s.alpha);
        for (auto c : {&Pix::red, &Pix::green, &Pix::blue})
          ASSERT_NEAR(double(d.*c), Reference(l, double(s.*c)), Tolerance())
              << "levels " << l.inBlack << "/" << l.inWhite << "/" << l.gamma << " at " << x << "," << y
              << " value " << double(s.*c);
      }
  }
}

TEST(LevelsGamma, GammaBelowTheFloorActsAsTheFloor) {
  const PixWorld src = Source();
  PixWorld floor(src.GetWidth(), src.GetHeight());
  RunLevels(src, floor, {0.1, 0.9, 0.01, 0, 1, 0, 0}, kOutputAllColours);
  // Not-a-number belongs here because every ordered comparison with it is false: a floor written
  // as "if gamma < 0.01" would let it through.
  for (double gamma : {0.0, -2.0, 0.004, std::numeric_limits<double>::quiet_NaN()}) {
    PixWorld dst(src.GetWidth(), src.GetHeight());
    RunLevels(src, dst, {0.1, 0.9, gamma, 0, 1, 0, 0}, kOutputAllColours);
    for (int y = 0; y < src.GetHeight(); ++y)
      for (int x = 0; x < src.GetWidth(); ++x) {
        // Two equal infinities would pass the comparison below, so finiteness is checked on its
        // own.
        ASSERT_TRUE(std::isfinite(double(At(dst, x, y).green))) << gamma;
        ASSERT_EQ(At(dst, x, y).green, At(floor, x, y).green) << gamma;
      }
  }
}

// Clipping 2 limits the curve in the integer builds and extends it in the float build.
TEST(LevelsGamma, ClippingTwoDiffersByDepth) {
  PixWorld src(2, 1), dst(2, 1);
  At(src, 0, 0) = Make(1, 0.1, 0.1, 0.1);
  At(src, 1, 0) = Make(1, 0.95, 0.95, 0.95);
  // Equal input and output ranges make the extended curve an identity, which tells the modes
  // apart: 0.1 gives x = -1/6 and 0.2 - 0.6/6 = 0.1 when extended, but 0.2 when held. Likewise
  // 0.95 stays 0.95 or becomes 0.8.
  RunLevels(src, dst, {0.2, 0.8, 1, 0.2, 0.8, 2, 2}, kOutputAllColours);
  if constexpr (kFloatBuild) {
    EXPECT_NEAR(At(dst, 0, 0).red, 0.1, 1e-4);
    EXPECT_NEAR(At(dst, 1, 0).red, 0.95, 1e-3);
  } else {
    EXPECT_EQ(double(At(dst, 0, 0).red), std::trunc(0.2 * kFull));
    EXPECT_EQ(double(At(dst, 1, 0).red), std::trunc(0.8 * kFull));
  }
}

// Choices 0..8 inside a limit rectangle over a marked destination: the curve reaches the
// chosen channels inside the rectangle only, the others come back from the source everywhere.
TEST(LevelsGamma, OutputChoicesWithTheLimitRectangle) {
  const Levels l{0.1, 0.9, 1.7, 1.0, 0.0, 0, 0};
  const PixWorld src = Source(20, 16);
  const Pix mark = Make(0.5, 0.25, 0.5, 0.75);
  // The order is top, left, bottom, right with the last two exclusive: rows 3 to 10, columns 4 to
  // 14.
  const ShortRect limit{3, 4, 11, 15};
  // Indexed by choices 0 to 6; true marks a channel that shows the curve rather than the source.
  // Choices 7 and 8 are handled separately in the loop.
  struct Want {
    bool red, green, blue;
  } const kept[] = {{true, true, true},  {true, false, false}, {false, true, false},
                    {false, false, true}, {true, true, false}, {true, false, true},
                    {false, true, true}};
  for (int choice = 0; choice <= 8; ++choice) {
    PixWorld dst(src.GetWidth(), src.GetHeight());
    FillWorld(dst, [&](int, int) { return mark; });
    RunLevels(src, dst, l, OutputChannelChoice(choice), &limit);
    for (int y = 0; y < src.GetHeight(); ++y)
      for (int x = 0; x < src.GetWidth(); ++x) {
        const bool inside = y >= limit.top && y < limit.bottom && x >= limit.left && x < limit.right;
        const Pix s = At(src, x, y), d = At(dst, x, y);
        // A failed ASSERT inside this lambda returns from the lambda only, so the remaining
        // channels are still checked.
        const auto expect = [&](FilterTest::Channel got, FilterTest::Channel source, FilterTest::Channel marked, bool keep) {
          const double levelled = inside ? Reference(l, double(source)) : double(marked);
          double want = keep ? levelled : double(source);
          // Choice 7 yields the distance between the source and what the destination held: the
          // curve's value inside the rectangle, the mark outside. A red source of 0.4 outside
          // gives |0.4 - 0.25| = 0.15.
          if (choice == 7) want = std::fabs(double(source) - levelled);
          ASSERT_NEAR(double(got), want, Tolerance()) << "choice " << choice << " at " << x << "," << y;
        };
        // For choice 8 the expectation ignores the rectangle: alpha follows the curve and the
        // colours equal the source at every pixel.
        if (choice == 8) {
          ASSERT_NEAR(double(d.alpha), Reference(l, double(s.alpha), true), Tolerance()) << x << "," << y;
          ASSERT_EQ(d.red, s.red);
          ASSERT_EQ(d.green, s.green);
          ASSERT_EQ(d.blue, s.blue);
          continue;
        }
        const Want k = choice == 7 ? Want{true, true, true} : kept[choice];
        expect(d.red, s.red, mark.red, k.red);
        expect(d.green, s.green, mark.green, k.green);
        expect(d.blue, s.blue, mark.blue, k.blue);
        // Alpha is copied along with the curve, so unlike the restored colours it keeps the mark
        // outside the rectangle.
        ASSERT_EQ(d.alpha, inside ? s.alpha : mark.alpha);
      }
  }
}

TEST(LevelsGamma, RectangleOfTheWholeImageMatchesNoRectangle) {
  const Levels l{0.05, 0.8, 2.0, 0.1, 1.0, 0, 0};
  const PixWorld src = Source(70, 150);  // more rows than one strip
  PixWorld a(70, 150), b(70, 150);
  const ShortRect whole{0, 0, 150, 70};
  RunLevels(src, a, l, kOutputAllColours, &whole);
  RunLevels(src, b, l, kOutputAllColours);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 70; ++x) ASSERT_TRUE(SamePixel(At(a, x, y), At(b, x, y)));
}

TEST(LevelsGamma, SkipAppliesNoCurveButRestoresChannels) {
  const PixWorld src = Source(9, 5);
  PixWorld dst(9, 5);
  const Pix mark = Make(0.5, 0.25, 0.5, 0.75);
  FillWorld(dst, [&](int, int) { return mark; });
  // With skip at 1 red keeps the mark because no curve writes it, green still comes back from the
  // source, and alpha stays marked since only the curve pass would have copied it.
  RunLevels(src, dst, {0.1, 0.9, 2, 0, 1, 0, 0}, kOutputRedOnly, nullptr, 1.0f);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(At(dst, x, y).red, mark.red);
      EXPECT_EQ(At(dst, x, y).green, At(src, x, y).green);
      EXPECT_EQ(At(dst, x, y).alpha, mark.alpha);
    }
}

#if defined(KRV_BUILD_FLOAT)
// Integer alphas index the table directly; float ones are limited before conversion.
TEST(LevelsGamma, AlphaIndexIsLimitedForAnyValue) {
  {
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f,
                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 1.0f, 0.0f};
    PixWorld src(7, 1), dst(7, 1);
    for (int i = 0; i < 7; ++i) At(src, i, 0) = Make(odd[i], 0.3, 0.3, 0.3);
    RunLevels(src, dst, {0.2, 0.8, 1, 0.25, 0.75, 0, 0}, kOutputAlpha);
    // Limiting sends not-a-number and the negative values to index 0, below input black, hence
    // 0.25; the huge ones go to full, hence 0.75.
    const float want[] = {0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f, 0.25f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(At(dst, i, 0).alpha, want[i]) << i;
  }
}
#endif

// A row buffer that cannot be had raises the memory error and writes nothing.
TEST(LevelsGamma, MissingRowBufferRaisesOutOfMemory) {
  const PixWorld src = Source(6, 4);
  PixWorld dst(6, 4);
  const Pix mark = Make(0.5, 0.25, 0.5, 0.75);
  FillWorld(dst, [&](int, int) { return mark; });
  // The allocator is static and so shared by later filters; it must be restored on both the
  // throwing and the non-throwing path.
  const auto saved = PixelFilter::sRowAllocator;
  PixelFilter::sRowAllocator = [](size_t) -> Pix* { return nullptr; };
  try {
    RunLevels(src, dst, {0.1, 0.9, 2, 0, 1, 0, 0}, kOutputRedOnly);
    // Records the failure without returning, so the restore below still runs.
    ADD_FAILURE() << "no error raised";
  } catch (const LException& e) {
    EXPECT_EQ(e.GetErrorCode(), -108);
  }
  PixelFilter::sRowAllocator = saved;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), mark));
}

// Asks to stop at the first progress call; the count shows that the render asked at all.
struct StoppingHost : ParamsTestHost {
  int calls = 0;
  bool ProgressReport(int, int, bool) override { return ++calls > 0; }
};

TEST(LevelsGamma, HostStopEndsTheRender) {
  const PixWorld src = Source(8, 200);
  // Colour and alpha output are both tried, since each has to pass the host's stop on to the
  // caller.
  for (OutputChannelChoice choice : {kOutputAllColours, kOutputAlpha}) {
    PixWorld dst(8, 200);
    StoppingHost host;
    EXPECT_TRUE(RunLevels(src, dst, {0.1, 0.9, 2, 0, 1, 0, 0}, choice, nullptr, 0, &host));
    EXPECT_GT(host.calls, 0);
  }
}

// Source and destination of different sizes: only the shared area is touched.
TEST(LevelsGamma, DifferentSizesStayInsideBothImages) {
  const PixWorld src = Source(5, 3);
  PixWorld dst(9, 7);
  const Pix mark = Make(0.5, 0.25, 0.5, 0.75);
  FillWorld(dst, [&](int, int) { return mark; });
  RunLevels(src, dst, {0, 1, 1, 1, 0, 0, 0}, kOutputRedGreen);
  // Pixels in the shared 5 by 3 corner are not compared; the rest must still hold the mark.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      if (x >= 5 || y >= 3) {
        ASSERT_TRUE(SamePixel(At(dst, x, y), mark));
      }
}

}  // namespace
