/*
 * Checks round shapes (shaded spheres, fades, bubbles, stars and drops) by drawing them on small
 * surfaces and comparing pixels with hand-worked values. Where an expectation depends on channel
 * depth, ByDepth takes one value for each kind of build, the first in 0 to 1 terms and the others
 * in integer steps. Untouched pixels are found by counting differences against a fresh surface of
 * the same size. Drops also run against ReferenceDrop, a slow pixel-by-pixel model, over random
 * sizes, positions and clips from a fixed seed. The last tests cover drawing under existing pixels
 * and staying inside the clip rectangle.
 */
#include <gtest/gtest.h>

#include <random>

#include "DrawTestSupport.h"
#include "draw/raster/DrawCompositing.h"

using namespace drawtest;

namespace {

const Pix kWhite = Colour(1, 1, 1, 1);
double Full() { return double(BuildTraits::kWhiteLevel); }
double AlphaAt(const PixWorld& w, int x, int y) { return double(At(w, x, y).alpha); }

// The centre lies half a pixel right of column 50, so pixel (60, 50) has d² = 9.5² = 90.25. The
// ramp runs from 9² to 10², giving alpha (100 - 90.25) / (100 - 81) = 9.75 / 19. The shade there
// is trunc(256 · 90.25 / 100) = 231. At (50, 50) the same formula gives trunc(0.64) = 0, so that
// pixel stays exactly white.
TEST(Sphere, ShadedTowardTheRimWithARampOverTheLastPixel) {
  PixWorld w(100, 100);
  ShortRect r = Whole(w);
  SDrawSphere(10, 50.5f, 50, kWhite, w, r, true);
  EXPECT_TRUE(Same(At(w, 50, 50), kWhite));
  EXPECT_NEAR(AlphaAt(w, 60, 50), ByDepth(9.75 / 19, 130, 16815), kTol);
  EXPECT_NEAR(double(At(w, 60, 50).red), ByDepth(1 - 231.0 / 255, 24, 3200), kTol);
  EXPECT_EQ(AlphaAt(w, 61, 50), 0.0);  // d² = 110.25: outside
}

TEST(Sphere, SmallRadii) {
  PixWorld w(20, 20);
  ShortRect r = Whole(w);
  SDrawSphere(0.5f, 5, 5, kWhite, w, r, true);
  EXPECT_NEAR(AlphaAt(w, 5, 5), ByDepth(0.5, 127, 16384), kTol);
  EXPECT_EQ(CountDifferent(w, PixWorld(20, 20)), 1);
  // Nothing may be drawn for a radius of 0.09, a NaN radius or centre, or an infinite radius. The
  // count has to come before the last sphere, which reuses this surface to show that a radius of
  // 0.1 does draw.
  PixWorld none(20, 20);
  SDrawSphere(0.09f, 5, 5, kWhite, none, r, true);
  SDrawBubble(0.09f, 5, 5, kWhite, none, r, true);
  FX_DrawStar(5, 5, 0.09f, kWhite, none, r, true);
  SDrawSphere(std::nanf(""), 5, 5, kWhite, none, r, true);
  SDrawSphere(3, std::nanf(""), 5, kWhite, none, r, true);
  SDrawSphere(INFINITY, 5, 5, kWhite, none, r, true);
  EXPECT_EQ(CountDifferent(none, PixWorld(20, 20)), 0);
  SDrawSphere(0.1f, 5, 5, kWhite, none, r, true);
  EXPECT_GT(AlphaAt(none, 5, 5), 0.0);
}

TEST(Sphere, FadesAtHalfTheRadius) {
  PixWorld w(20, 20), steep(20, 20), dark(20, 20), curved(20, 20);
  ShortRect r = Whole(w);
  SDrawSphereFade(4, 10, 10, kWhite, w, r, true, false);
  SDrawSphereFade(4, 10, 10, kWhite, steep, r, true, true);
  SDrawSphereDarkenFade(4, 10, 10, kWhite, dark, r, true, false);
  SDrawSphereDarkenFade(4, 10, 10, kWhite, curved, r, true, true);
  // Here d² / R² = 4 / 16 = 0.25, and 0.6 is (1 - 0.25) / (1 + 0.25).
  EXPECT_NEAR(AlphaAt(w, 12, 10), ByDepth(0.6, 153, 19660), kTol);
  EXPECT_NEAR(AlphaAt(steep, 12, 10), ByDepth(0.375, 95, 12288), kTol);
  // The exact comparison counts only in float builds. It shows that the plain fade lowers alpha
  // and leaves the colour channels unshaded, unlike the darkening one below.
  EXPECT_TRUE(Same(At(w, 12, 10), Colour(0.6, 1, 1, 1)) || !kFloat);
  EXPECT_NEAR(AlphaAt(dark, 12, 10), ByDepth(0.75, 191, 24576), kTol);  // linear in d²
  EXPECT_NEAR(AlphaAt(curved, 12, 10), ByDepth(0.6, 153, 19660), kTol);
  // Shaded by trunc(256 · 4 / 16) = 64.
  EXPECT_NEAR(double(At(dark, 12, 10).red), ByDepth(1 - 64.0 / 255, (255 * 192) >> 8, (32768 * 24576) >> 15), kTol);
}

TEST(Bubble, ClearCentreDenseRing) {
  PixWorld w(30, 30);
  ShortRect r = Whole(w);
  const Pix back = Colour(0.5, 0.2, 0.3, 0.4);
  FillWorld(w, back);
  SDrawBubble(6, 15, 15, kWhite, w, r, true);
  EXPECT_TRUE(Same(At(w, 15, 15), back));
  // d² = 16 (inside R - 1 = 5): (a / 36) · 16; d² = 30.25: ramped by (36 - 30.25) / (36 - 25).
  PixWorld t(30, 30);
  SDrawBubble(6, 15, 15, kWhite, t, r, true);
  EXPECT_NEAR(AlphaAt(t, 19, 15), ByDepth(16.0 / 36, 113, 14563), kTol);
  // A tolerance of 0 demands exact symmetry between the two axes.
  EXPECT_NEAR(AlphaAt(t, 15, 19), AlphaAt(t, 19, 15), 0);
  PixWorld u(30, 30);
  SDrawBubble(6, 15.5f, 15, kWhite, u, r, true);
  EXPECT_NEAR(AlphaAt(u, 21, 15), ByDepth(30.25 / 36 * 5.75 / 11, 112, 14392), ByDepth(1e-6, 1, 1));
  // Under a transparent pixel the centre takes the colour's channels at alpha 0.
  PixWorld c(30, 30);
  SDrawBubble(6, 15, 15, kWhite, c, r, false);
  EXPECT_TRUE(Same(At(c, 15, 15), Colour(0, 1, 1, 1)));
}

TEST(Star, ArmsAlongTheAxes) {
  PixWorld w(60, 60);
  ShortRect r = Whole(w);
  FX_DrawStar(30, 30, 20, kWhite, w, r, true);
  EXPECT_EQ(AlphaAt(w, 30, 30), Full());
  EXPECT_NEAR(AlphaAt(w, 35, 30), ByDepth(0.375, 96, 12288), kTol);
  EXPECT_NEAR(AlphaAt(w, 30, 35), ByDepth(0.375, 96, 12288), kTol);
  EXPECT_EQ(AlphaAt(w, 33, 33), 0.0);
  EXPECT_EQ(AlphaAt(w, 50, 30), 0.0);  // the tip at distance R
}

TEST(Drop, DiscFallsToTheRim) {
  PixWorld w(24, 24);
  ShortRect r = Whole(w);
  // Sizes and positions are in 1/256 pixel: a diameter of 3 pixels centred on pixel (10, 10). The
  // squared radius is 768² / 1024 = 576 in units where one pixel of distance counts 256, so a side
  // neighbour gets 1 - 256 / 576 = 5/9 and a diagonal one 1 - 512 / 576 = 1/9. Two pixels away
  // counts 1024, which is outside, leaving a 3 by 3 block.
  SubDrawDrop(768, 2560, 2560, 0, 0, false, kWhite, w, r);
  EXPECT_EQ(AlphaAt(w, 10, 10), Full());
  EXPECT_NEAR(AlphaAt(w, 11, 10), ByDepth(5.0 / 9, 141, 18204), kTol);
  EXPECT_NEAR(AlphaAt(w, 11, 11), ByDepth(1.0 / 9, 28, 3640), kTol);
  EXPECT_NEAR(AlphaAt(w, 9, 9), ByDepth(1.0 / 9, 28, 3640), kTol);
  EXPECT_EQ(AlphaAt(w, 12, 10), 0.0);
  EXPECT_EQ(CountDifferent(w, PixWorld(24, 24)), 9);
}

TEST(Drop, TinyDiameterDrawsOnlyAPixelOnTheCentre) {
  PixWorld w(24, 24);
  ShortRect r = Whole(w);
  // 31² / 1024 truncates to 0 and is raised to 1, so only a pixel whose scaled distance truncates
  // to 0 is drawn: 15² / 256 does, while 17² / 256 gives 1.
  SubDrawDrop(31, 2560 + 15, 2560, 0, 0, false, kWhite, w, r);  // 15/256 from pixel (10, 10)
  EXPECT_EQ(AlphaAt(w, 10, 10), Full());
  EXPECT_EQ(CountDifferent(w, PixWorld(24, 24)), 1);
  PixWorld off(24, 24);
  SubDrawDrop(31, 2560 + 17, 2560, 0, 0, false, kWhite, off, r);  // 17/256 away: nothing
  EXPECT_EQ(CountDifferent(off, PixWorld(24, 24)), 0);
}

TEST(Drop, StreakToItsOwnCentreCompositesTheCentreOnce) {
  PixWorld w(24, 24);
  ShortRect r = Whole(w);
  const Pix half = Colour(0.5, 1, 1, 1);
  SubDrawDrop(768, 2560, 2560, 2560 + 100, 2560 + 100, true, half, w, r);  // tail pixel (10, 10)
  // Streaks from the neighbouring disc pixels also end here, but with weight 0. Compositing the
  // centre twice would give 0.75 instead of 0.5.
  EXPECT_EQ(AlphaAt(w, 10, 10), double(half.alpha));
}

// The drop as the text reads: every disc pixel, a plain stepped line to the tail, no skipping.
void ReferenceDrop(int s, int x, int y, int tx, int ty, bool streak, Pix colour, const PixWorld& w, ShortRect clip) {
  const long tailX = long(float(tx) / 256.0f), tailY = long(float(ty) / 256.0f);
  // The squared radius (s / 2)² divided by 256, the same scale as J below, so the two compare
  // directly.
  long g = long(float(long(s) * s) / 1024.0f);
  float perG = g > 0 ? 1.0f / float(g) : 1.0f;
  if (g <= 0) g = 1;
  // The box reaches two pixels past the radius because both the radius and the centre pixel are
  // truncated. Pixels outside the disc are dropped by the J test.
  const long e = (s >> 9) + 2, bx = x / 256, by = y / 256;
  auto put = [&](long c, long r, float alpha) {
    if (c < clip.left || c >= clip.right || r < clip.top || r >= clip.bottom) return;
    Pix p = colour;
    if constexpr (kFloat) p.alpha = alpha;
    else p.alpha = BuildTraits::Channel(alpha);
    FXDraw::CompositePixels(At(w, int(c), int(r)), p);
  };
  for (long K = bx - e; K <= bx + e; ++K)
    for (long k = by - e; k <= by + e; ++k) {
      const long E = 256 * K - x, I = 256 * k - y;
      const long J = long(float(E * E + I * I) / 256.0f);
      if (J >= g) continue;
      float a0 = float(double(colour.alpha) * (1.0 - double(float(J) * perG)));
      // Integer builds truncate the disc alpha before the streak weight is applied, and again when
      // it is stored, so the order of the roundings matters for an exact match.
      if (!kFloat) a0 = std::trunc(a0);
      // A pixel that is itself the tail is put once. This also keeps P above zero for the division
      // below.
      if (!streak || (K == tailX && k == tailY)) {
        put(K, k, a0);
        continue;
      }
      // P is the number of axis steps to the tail and rem the steps left, so alpha falls as rem /
      // P. A diagonal move uses up two. For n = 3, m = 1 the weights along the line are 1, 3/4,
      // 1/4 and 0.
      long n = tailX - K, m = tailY - k, P = std::labs(n) + std::labs(m), rem = P;
      const long sx = (n > 0) - (n < 0), sy = (m > 0) - (m < 0), an = std::labs(n), am = std::labs(m);
      long cx = K, cy = k;
      auto alpha = [&] { return float(rem) * (1.0f / float(P)) * a0; };
      // The line advances one pixel per turn along its longer axis, and err decides when the other
      // axis moves too. Equal lengths take the second branch. The exit test follows put, so the
      // tail pixel is visited with weight 0.
      if (an > am) {
        long err = 2 * am - an;
        for (;;) {
          put(cx, cy, alpha());
          if (cx == tailX) break;
          if (err >= 0) cy += sy, err -= 2 * an, rem -= 1;
          err += 2 * am, rem -= 1, cx += sx;
        }
      } else {
        long err = 2 * an - am;
        for (;;) {
          put(cx, cy, alpha());
          if (cy == tailY) break;
          if (err >= 0) cx += sx, err -= 2 * am, rem -= 1;
          err += 2 * an, rem -= 1, cy += sy;
        }
      }
    }
}

TEST(Drop, StreaksMatchTheSteppedReference) {
  std::mt19937 rng(9);
  // Centres and tails range from 10 pixels before the 40-pixel surface to 10 past it, so clipped
  // discs and streaks crossing the edges both occur. Sizes start at 0, which reaches the raised
  // squared radius.
  std::uniform_int_distribution<int> pos(-10 * 256, 50 * 256), size(0, 12 * 256);
  for (int k = 0; k < 300; ++k) {
    const int s = size(rng), x = pos(rng), y = pos(rng), tx = pos(rng), ty = pos(rng);
    const bool streak = k % 4 != 0;
    const ShortRect clip{int16_t(k % 9), int16_t(k % 7), int16_t(30 + k % 5), int16_t(33 + k % 6)};
    PixWorld ours(40, 40), ref(40, 40);
    const Pix colour = Colour(0.3 + (k % 7) / 10.0, 0.9, 0.6, 0.2);
    SubDrawDrop(s, x, y, tx, ty, streak, colour, ours, const_cast<ShortRect&>(clip));
    ReferenceDrop(s, x, y, tx, ty, streak, colour, ref, clip);
    ASSERT_EQ(CountDifferent(ours, ref), 0) << k;
  }
}

TEST(Drop, LargeDiametersAreDiscs) {
  PixWorld w(64, 64);
  ShortRect r = Whole(w);
  // 300 pixels across: the square of the diameter no longer fits 32 bits.
  SubDrawDrop(300 * 256, 32 * 256, 32 * 256, 0, 0, false, kWhite, w, r);
  // The farthest pixel, (0, 0), has J = 2 · 8192² / 256 = 524288 against a squared radius of
  // 5760000, so its alpha is still about 0.909.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) EXPECT_GT(AlphaAt(w, x, y), ByDepth(0.9, 229, 29491)) << x << "," << y;
  // Coordinates at the ends of the int range put the disc and its streak millions of pixels off
  // the surface, and nothing may wrap round onto it.
  PixWorld far(64, 64);
  SubDrawDrop(300 * 256, INT32_MAX, INT32_MIN, INT32_MAX, 0, true, kWhite, far, r);
  EXPECT_EQ(CountDifferent(far, PixWorld(64, 64)), 0);
}

// With over false the shape goes beneath what is there, so a fully opaque background must keep
// every channel. The fractional centre brings partly covered rim pixels into the check.
// SubDrawDrop is left out, as it takes no such flag.
TEST(RoundShapes, UnderAnOpaquePixelChangesNothing) {
  PixWorld w(40, 40), ref(40, 40);
  const Pix back = Colour(1, 0.1, 0.5, 0.9);
  FillWorld(w, back);
  FillWorld(ref, back);
  ShortRect r = Whole(w);
  const Pix c = Colour(0.8, 1, 0, 0);
  SDrawSphere(8, 20.3f, 19.6f, c, w, r, false);
  SDrawSphereFade(8, 20.3f, 19.6f, c, w, r, false, false);
  SDrawSphereFade(8, 20.3f, 19.6f, c, w, r, false, true);
  SDrawSphereDarkenFade(8, 20.3f, 19.6f, c, w, r, false, false);
  SDrawSphereDarkenFade(8, 20.3f, 19.6f, c, w, r, false, true);
  SDrawBubble(8, 20.3f, 19.6f, c, w, r, false);
  FX_DrawStar(20.3f, 19.6f, 8, c, w, r, false);
  EXPECT_EQ(CountDifferent(w, ref), 0);
}

TEST(RoundShapes, RectangleBoundsTheWrites) {
  PixWorld w(40, 40);
  ShortRect tile{10, 10, 20, 20};
  // A radius of 30 reaches well past all four sides of the tile, so a missing clip on any side
  // would show. The 1e30 values test the same bounds with numbers far outside the integer range.
  // Only pixels outside the tile are checked.
  SDrawSphere(30, 15, 15, kWhite, w, tile, true);
  FX_DrawStar(1e30f, -1e30f, 5, kWhite, w, tile, true);
  SDrawSphere(1e30f, 15, 15, kWhite, w, tile, true);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool in = x >= 10 && x < 20 && y >= 10 && y < 20;
      if (!in) {
        EXPECT_EQ(AlphaAt(w, x, y), 0.0) << x << "," << y;
      }
    }
}

}  // namespace
