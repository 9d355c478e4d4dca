#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "DrawTestSupport.h"
#include "draw/raster/AALines.h"
#include "draw/raster/StepWalk.h"

using namespace drawtest;

namespace {

const Pix kOpaqueRed = Colour(1, 1, 0, 0);

double Alpha(const Pix& p) { return double(p.alpha); }
double Full() { return double(BuildTraits::kWhiteLevel); }

TEST(AALine, HorizontalLineSkipsItsStartAndFillsToTheEnd) {
  PixWorld w(32, 16);
  ShortRect r = Whole(w);
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{10.0, 5.0, 20.0, 5.0}, w, w, &r, kOpaqueRed), 1);
  for (int x = 0; x < 32; ++x) {
    const bool on = x >= 11 && x <= 20;
    EXPECT_EQ(Alpha(At(w, x, 5)), on ? Full() : 0.0) << x;
    EXPECT_EQ(Alpha(At(w, x, 6)), 0.0) << x;  // weight 0: not drawn
    EXPECT_EQ(Alpha(At(w, x, 4)), 0.0) << x;
  }
}

TEST(AALine, HalfwayBetweenRowsGivesBothHalfAlpha) {
  PixWorld w(32, 16);
  ShortRect r = Whole(w);
  FX_SLineAAComp(FX_D_2DLine{10.0, 5.5, 20.0, 5.5}, w, w, &r, kOpaqueRed);
  for (int x = 11; x <= 20; ++x) {
    EXPECT_NEAR(Alpha(At(w, x, 5)), ByDepth(0.5, 127, 16384), kTol) << x;
    EXPECT_NEAR(Alpha(At(w, x, 6)), ByDepth(0.5, 127, 16384), kTol) << x;
  }
}

TEST(AALine, ShortLineIsAWeightedPoint) {
  PixWorld w(16, 16);
  ShortRect r = Whole(w);
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{3.4, 7.6, 3.45, 7.6}, w, w, &r, kOpaqueRed), 1);
  EXPECT_NEAR(Alpha(At(w, 3, 8)), ByDepth(0.68, 173, 22282), kTol);
  PixWorld blank(16, 16);
  EXPECT_EQ(CountDifferent(w, blank), 1);
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{-0.2, 4.0, -0.17, 4.0}, blank, blank, &r, kOpaqueRed), 0);
  ShortRect elsewhere{0, 0, 4, 4};
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{3.4, 7.6, 3.45, 7.6}, blank, blank, &elsewhere, kOpaqueRed), 0);
  EXPECT_EQ(CountDifferent(blank, PixWorld(16, 16)), 0);
}

TEST(AALine, BothEndsOnOnePixelCompositeItOnce) {
  PixWorld w(16, 16);
  ShortRect r = Whole(w);
  // Length 0.2 along y = 5.2: pixel (5, 5) lies 0.2 off the line.
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{5.1, 5.2, 5.3, 5.2}, w, w, &r, kOpaqueRed), 1);
  EXPECT_NEAR(Alpha(At(w, 5, 5)), ByDepth(0.8, 203.5, 26214), ByDepth(1e-6, 0.5, 0));
  PixWorld blank(16, 16);
  EXPECT_EQ(CountDifferent(w, blank), 1);
}

TEST(AALine, UnderKeepsOpaquePixelsAndFillsTransparentOnes) {
  PixWorld w(16, 8);
  ShortRect r = Whole(w);
  const Pix back = Colour(1, 0, 0, 1);
  for (int x = 0; x < 8; ++x) At(w, x, 3) = back;
  const Pix before = At(w, 2, 4);
  FX_SLineAACompUnder(FX_D_2DLine{0.0, 3.0, 15.0, 3.0}, w, w, &r, kOpaqueRed);
  for (int x = 1; x < 8; ++x) EXPECT_TRUE(Same(At(w, x, 3), back)) << x;
  for (int x = 8; x < 16; ++x) EXPECT_TRUE(Same(At(w, x, 3), kOpaqueRed)) << x;
  EXPECT_TRUE(Same(At(w, 2, 4), before));
  // A colour of alpha 0 under a transparent pixel still leaves the colour's channels.
  PixWorld t(16, 8);
  const Pix clear = Colour(0, 0.2, 0.4, 0.6);
  FX_SLineAACompUnder(FX_D_2DLine{0.0, 3.0, 15.0, 3.0}, t, t, &r, clear);
  EXPECT_TRUE(Same(At(t, 5, 3), clear));
}

TEST(AALine, ClipRectangleBoundsTheWrites) {
  PixWorld whole(40, 40), clipped(40, 40);
  ShortRect all = Whole(whole), part{10, 12, 25, 30};
  const FX_D_2DLine l{2.3, 3.7, 37.6, 31.2};
  FX_SLineAAComp(l, whole, whole, &all, kOpaqueRed);
  FX_SLineAAComp(l, clipped, clipped, &part, kOpaqueRed);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool in = y >= 10 && y < 25 && x >= 12 && x < 30;
      EXPECT_TRUE(Same(At(clipped, x, y), in ? At(whole, x, y) : Pix::Transparent)) << x << "," << y;
    }
}

TEST(AALine, FarEndPointsAreClippedToTheImage) {
  PixWorld w(64, 16);
  ShortRect r = Whole(w);
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{-1e6, 5.0, 1e6, 5.0}, w, w, &r, kOpaqueRed), 1);
  for (int x = 0; x < 64; ++x) EXPECT_EQ(Alpha(At(w, x, 5)), Full()) << x;
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{-1e9, -1e9 + 0.3, 1e9, 1e9 + 0.3}, w, w, &r, kOpaqueRed), 1);
  EXPECT_NEAR(Alpha(At(w, 10, 10)), ByDepth(1 - 0.3 * std::sqrt(0.5), 200.5, 25817), ByDepth(1e-4, 0.5, 1));
  // So far out the line's place is known only roughly, but it stays a line inside the image.
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{-1e30, -1e30, 1e30, 1e30}, w, w, &r, kOpaqueRed), 1);
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{-1e308, 5.0, 1e308, 6.0}, w, w, &r, kOpaqueRed), 1);
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{1e6, 1e6, 2e6, 1e6}, w, w, &r, kOpaqueRed), 0);  // misses
  EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{std::nan(""), 1, 2, 3}, w, w, &r, kOpaqueRed), 0);
}

TEST(AALine, ExactDiagonalWalksBesideTheLineAndItsNeighbourCarriesIt) {
  PixWorld w(16, 16);
  ShortRect r = Whole(w);
  FX_SLineAAComp(FX_D_2DLine{2.0, 2.0, 8.0, 8.0}, w, w, &r, kOpaqueRed);
  for (int k = 3; k <= 8; ++k) {
    EXPECT_NEAR(Alpha(At(w, k - 1, k)), ByDepth(1 - std::sqrt(0.5), 74, 9597), kTol) << k;
    EXPECT_EQ(Alpha(At(w, k, k)), Full()) << k;
  }
  EXPECT_EQ(Alpha(At(w, 2, 2)), 0.0);
}

TEST(GuideLine, ClipsToTheWindowInsideTheBorder) {
  PixWorld w(20, 20);
  EXPECT_EQ(FX_SLineDAAComp(FX_D_2DLine{-5, 3, 0.5, 12}, w, kOpaqueRed, true), 0);  // both left of 1
  EXPECT_EQ(CountDifferent(w, PixWorld(20, 20)), 0);
  EXPECT_EQ(FX_SLineDAAComp(FX_D_2DLine{-5, 10, 10, 10}, w, kOpaqueRed, true), 1);
  EXPECT_EQ(Alpha(At(w, 1, 10)), 0.0);  // the clipped start at x = 1 is not visited
  for (int x = 2; x <= 10; ++x) EXPECT_EQ(Alpha(At(w, x, 10)), Full()) << x;
  EXPECT_EQ(Alpha(At(w, 11, 10)), 0.0);
  EXPECT_EQ(Alpha(At(w, 5, 9)), 0.0);  // neighbours at distance 1
  EXPECT_EQ(FX_SLineDAAComp(FX_D_2DLine{5, 5, 5, 5}, w, kOpaqueRed, true), 0);  // empty
}

TEST(GuideLine, ThreePixelsPerStepWeighedByTheirDistance) {
  PixWorld w(20, 20);
  FX_SLineDAAComp(FX_D_2DLine{2, 5.25, 15, 5.25}, w, kOpaqueRed, true);
  EXPECT_NEAR(Alpha(At(w, 8, 5)), ByDepth(0.75, 191, 24576), kTol);
  EXPECT_NEAR(Alpha(At(w, 8, 6)), ByDepth(0.25, 63, 8192), kTol);
  EXPECT_EQ(Alpha(At(w, 8, 4)), 0.0);
  // Steep: y-major with columns as neighbours.
  PixWorld s(20, 20);
  FX_SLineDAAComp(FX_D_2DLine{6.5, 2, 6.5, 15}, s, kOpaqueRed, true);
  EXPECT_NEAR(Alpha(At(s, 6, 8)), ByDepth(0.5, 127, 16384), kTol);
  EXPECT_NEAR(Alpha(At(s, 7, 8)), ByDepth(0.5, 127, 16384), kTol);
  EXPECT_EQ(Alpha(At(s, 5, 8)), 0.0);
}

TEST(GuideLine, UnderAnOpaqueImageChangesNothing) {
  PixWorld w(30, 30), ref(30, 30);
  FillWorld(w, Colour(1, 0.2, 0.3, 0.4));
  FillWorld(ref, Colour(1, 0.2, 0.3, 0.4));
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-10, 40);
  for (int k = 0; k < 200; ++k) FX_SLineDAAComp(FX_D_2DLine{u(rng), u(rng), u(rng), u(rng)}, w, kOpaqueRed, false);
  EXPECT_EQ(CountDifferent(w, ref), 0);
}

TEST(GuideLine, FarAndBrokenEndPointsStayInTheImage) {
  PixWorld w(30, 30);
  for (double big : {1e30, -1e30, 1e300, 7e4})
    FX_SLineDAAComp(FX_D_2DLine{big, 3.0, 15.0, -big}, w, kOpaqueRed, true);
  EXPECT_EQ(FX_SLineDAAComp(FX_D_2DLine{std::nan(""), 3, 4, 5}, w, kOpaqueRed, true), 0);
  PixWorld none;
  EXPECT_EQ(FX_SLineDAAComp(FX_D_2DLine{1, 1, 5, 5}, none, kOpaqueRed, true), 0);
}

TEST(FadeLine, AlphaFallsWithTheStepsLeft) {
  PixWorld w(8, 8);
  ShortRect r = Whole(w);
  EXPECT_EQ(FX_SComp_Line_FadeUnder(FX_L_2DLine{0, 0, 4, 0}, w, w, &r, kOpaqueRed), 1);
  const double full = Full();
  const double expect[5] = {full, ByDepth(0.75, 191, 24576), ByDepth(0.5, 127, 16384), ByDepth(0.25, 63, 8192), 0};
  for (int x = 0; x < 5; ++x) {
    EXPECT_NEAR(Alpha(At(w, x, 0)), expect[x], kTol) << x;
    EXPECT_EQ(At(w, x, 0).red, kOpaqueRed.red) << x;  // colour channels even at alpha 0
  }
  PixWorld d(8, 8);
  FX_SComp_Line_FadeUnder(FX_L_2DLine{0, 0, 2, 2}, d, d, &r, kOpaqueRed);
  EXPECT_EQ(Alpha(At(d, 0, 0)), full);
  EXPECT_NEAR(Alpha(At(d, 1, 1)), ByDepth(0.5, 127, 16384), kTol);
  EXPECT_EQ(Alpha(At(d, 2, 2)), 0.0);
  EXPECT_EQ(At(d, 2, 2).red, kOpaqueRed.red);
  EXPECT_EQ(CountDifferent(d, PixWorld(8, 8)), 3);
}

TEST(FadeLine, RejectsLinesOutsideAndDrawsSinglePixels) {
  PixWorld w(8, 8);
  ShortRect r{2, 2, 6, 6};
  EXPECT_EQ(FX_SComp_Line_FadeUnder(FX_L_2DLine{0, 0, 1, 1}, w, w, &r, kOpaqueRed), 0);
  EXPECT_EQ(FX_SComp_Line_FadeUnder(FX_L_2DLine{3, 3, 3, 3}, w, w, &r, kOpaqueRed), 1);
  EXPECT_TRUE(Same(At(w, 3, 3), kOpaqueRed));
  EXPECT_EQ(FX_SComp_Line_FadeUnder(FX_L_2DLine{7, 7, 7, 7}, w, w, &r, kOpaqueRed), 0);
  // Far integer end points: only the rectangle's pixels, computed from the whole length.
  EXPECT_EQ(FX_SComp_Line_FadeUnder(FX_L_2DLine{INT32_MIN, 4, INT32_MAX, 4}, w, w, &r, kOpaqueRed), 1);
  EXPECT_NEAR(Alpha(At(w, 4, 4)), ByDepth(0.5, 127, 16384), ByDepth(1e-6, 0, 0));
  EXPECT_EQ(Alpha(At(w, 1, 4)), 0.0);
}

// Over takes the walk and weights of under with the colour on top: the same coverage on a
// clear image, and on an opaque one the colour shows where under leaves the image as it was.
TEST(FadeLine, OverTakesTheSameWalkWithTheColourOnTop) {
  const FX_L_2DLine lines[] = {{0, 0, 4, 0}, {0, 0, 2, 2}, {1, 6, 6, 1}, {3, 3, 3, 3}, {-20, 2, 30, 5}};
  for (const FX_L_2DLine& l : lines) {
    PixWorld over(8, 8), under(8, 8);
    ShortRect r = Whole(over);
    EXPECT_EQ(FX_SComp_Line_FadeOver(l, over, over, &r, kOpaqueRed), FX_SComp_Line_FadeUnder(l, under, under, &r, kOpaqueRed));
    // Alike but for the colour of the faded-out end, which under leaves at alpha 0.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(Alpha(At(over, x, y)), Alpha(At(under, x, y))) << x << "," << y;
        if (Alpha(At(over, x, y)) > 0.0) EXPECT_TRUE(Same(At(over, x, y), At(under, x, y))) << x << "," << y;
      }
    const Pix blue = Colour(1, 0, 0, 1);
    PixWorld overOpaque(8, 8), underOpaque(8, 8), background(8, 8);
    for (PixWorld* w : {&overOpaque, &underOpaque, &background}) w->Fill(r, blue);
    FX_SComp_Line_FadeOver(l, overOpaque, overOpaque, &r, kOpaqueRed);
    FX_SComp_Line_FadeUnder(l, underOpaque, underOpaque, &r, kOpaqueRed);
    EXPECT_EQ(CountDifferent(underOpaque, background), 0);
    // Every visited pixel but the faded-out end changes.
    int visible = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) visible += Alpha(At(over, x, y)) > 0.0 ? 1 : 0;
    EXPECT_EQ(CountDifferent(overOpaque, background), visible) << l.x1 << "," << l.y1;
  }
}

// A colour spread thin (a streak's pixel over its length) keeps the fraction of its alpha
// until each pixel's weight is applied, and the integer builds round that product once: a
// rounded colour alpha then truncated products would lie a fraction of a level low per pixel.
TEST(FractionalAlphaLine, WeighsTheAlphaAndRoundsOnce) {
  const double alpha = 0.05 * Full();  // 12.75 levels in the 8-bit build
  auto expected = [&](double weight) { return kFloat ? double(float(alpha) * float(weight)) : std::floor(alpha * weight + 0.5); };
  struct Pixel {
    int x, y;
    double weight;
  };
  struct Case {
    const char* name;
    bool antiAliased, over;
    std::vector<Pixel> pixels;
  };
  // The anti-aliased line a quarter pixel below row 3: weight 0.75 there and 0.25 on row 4;
  // the fading line loses a quarter of its alpha per step.
  const std::vector<Pixel> aa = {{1, 3, 0.75}, {4, 3, 0.75}, {6, 3, 0.75}, {2, 4, 0.25}, {0, 3, 0.0}};
  const std::vector<Pixel> fade = {{0, 0, 1.0}, {1, 0, 0.75}, {2, 0, 0.5}, {3, 0, 0.25}};
  const Case cases[] = {{"aa over", true, true, aa}, {"aa under", true, false, aa},
                        {"fade over", false, true, fade}, {"fade under", false, false, fade}};
  for (const Case& c : cases) {
    PixWorld w(8, 8);
    ShortRect r = Whole(w);
    if (c.antiAliased) EXPECT_EQ(FX_SLineAAComp(FX_D_2DLine{0.0, 3.25, 6.0, 3.25}, w, &r, kOpaqueRed, float(alpha), c.over), 1);
    else EXPECT_EQ(FX_SComp_Line_Fade(FX_L_2DLine{0, 0, 4, 0}, w, &r, kOpaqueRed, float(alpha), c.over), 1);
    for (const Pixel& p : c.pixels) {
      EXPECT_NEAR(Alpha(At(w, p.x, p.y)), expected(p.weight), kTol) << c.name << " " << p.x << "," << p.y;
      if (p.weight > 0.0) EXPECT_EQ(At(w, p.x, p.y).red, kOpaqueRed.red) << c.name;
    }
  }
}

TEST(MotionPoly, FillsTheStreakTriangle) {
  PixWorld w(24, 24), ref(24, 24);
  ShortRect r = Whole(w);
  FX_DrawMotionPoly(FX_D_2DLine{2.0, 10.0, 12.0, 10.0}, 0.5f, kOpaqueRed, w, r);
  FX_TriPoly(FX_D_2DPoint{2, 10}, FX_D_2DPoint{12, 5}, FX_D_2DPoint{12, 15}, kOpaqueRed, ref, r, true);
  EXPECT_EQ(CountDifferent(w, ref), 0);
  EXPECT_EQ(Alpha(At(w, 11, 6)), Full());
  EXPECT_EQ(Alpha(At(w, 4, 6)), 0.0);
}

// The walk stepped one pixel at a time, as the reference for the walk that starts anywhere.
struct PlainWalk {
  std::vector<std::array<int64_t, 3>> pixels;  // major, minor, moves
  explicit PlainWalk(const FXDraw::StepWalk& w) {
    int64_t major = w.major0, minor = w.minor0, d = w.d0, moves = 0;
    for (int64_t j = 0; j < w.steps; ++j) {
      pixels.push_back({major, minor, moves});
      if (d >= 0) {
        minor += w.minorStep;
        d -= w.a;
        ++moves;
      }
      d += w.b;
      major += w.majorStep;
    }
  }
};

TEST(StepWalk, StartingInsideARangeMatchesTheStepByStepWalk) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-60, 60);
  for (int k = 0; k < 4000; ++k) {
    const int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
    const bool skip = k % 2 == 0;
    bool xMajor;
    const FXDraw::StepWalk w = FXDraw::MakeStepWalk(x1, y1, x2, y2, skip, skip ? 2 : 1, xMajor);
    const PlainWalk plain(w);
    int lo = coord(rng), hi = coord(rng);
    if (lo > hi) std::swap(lo, hi);
    std::vector<std::array<int64_t, 3>> got, expected;
    w.Run(lo, hi, [&](int64_t major, int64_t minor, int64_t, int64_t moves) { got.push_back({major, minor, moves}); });
    for (const auto& p : plain.pixels)
      if (p[0] >= lo && p[0] < hi) expected.push_back(p);
    ASSERT_EQ(got, expected) << x1 << "," << y1 << " -> " << x2 << "," << y2 << " in [" << lo << "," << hi << ")";
    // The walk ends on the end point, except that a skipping walk along an exact diagonal
    // runs one pixel beside it (its first step keeps the start's column).
    const auto& last = plain.pixels.back();
    const bool diagonal = std::abs(x2 - x1) == std::abs(y2 - y1) && x1 != x2;
    EXPECT_EQ(xMajor ? last[0] : last[1], x2 - (skip && diagonal ? (x2 > x1 ? 1 : -1) : 0));
    EXPECT_EQ(xMajor ? last[1] : last[0], y2);
  }
}

TEST(StepWalk, FarWalksJumpExactly) {
  bool xMajor;
  const FXDraw::StepWalk w = FXDraw::MakeStepWalk(INT32_MIN, -7, INT32_MAX, 1000003, false, 1, xMajor);
  ASSERT_TRUE(xMajor);
  std::vector<int64_t> minors;
  w.Run(5, 9, [&](int64_t, int64_t minor, int64_t, int64_t) { minors.push_back(minor); });
  ASSERT_EQ(minors.size(), 4u);
  // The walk's row at column c is the line's row there, rounded (ties by the decision rule).
  for (int k = 0; k < 4; ++k) {
    const long double t = ((long double)(5 + k) - INT32_MIN) / ((long double)INT32_MAX - INT32_MIN);
    EXPECT_NEAR(double(minors[k]), double(-7 + t * 1000010), 0.51);
  }
}

}  // namespace
