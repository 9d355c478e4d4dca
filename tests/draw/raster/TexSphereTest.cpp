/*
 * Draws balls with SDrawTexSphere into small images and checks chosen pixels against the source
 * texel, colour or alpha that the ball's geometry predicts. Most tests take a Ball, whose output
 * starts transparent, change a few parameters, draw, then read pixels back. The folding arithmetic
 * is also tested directly, and the last test draws one list of balls whole and in threaded tiles
 * and expects equal images.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "DrawTestSupport.h"
#include "draw/raster/TexSphere.h"
#include "draw/raster/TexSphereParams.h"

using namespace drawtest;

namespace {

// Red carries x and green carries y without wrapping in sources up to 256 pixels a side, so an
// exact colour match proves which source pixel was read.
void FillSource(const PixWorld& s) {
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x) At(s, x, y) = Colour(1, x / 255.0, y / 255.0, ((x + y) % 256) / 255.0);
}

// The parameters point at this object's own images and clip, so a copied Ball would still draw
// into the first one.
struct Ball {
  PixWorld source{100, 100}, out{100, 100};
  ShortRect clip{0, 0, 100, 100};
  SDrawTexSphereParams p;
  Ball() {
    FillSource(source);
    p.clip = &clip;
    p.texture = &source;
    p.destination = &out;
    p.radius = 20;
    p.x = 50;
    p.y = 50;
  }
};

TEST(TexSphere, SmallestRadius) {
  Ball b;
  b.p.over = false;  // under a transparent pixel even a weight of 0 shows
  b.p.radius = 0.009f;
  SDrawTexSphere(b.p);
  EXPECT_EQ(CountDifferent(b.out, PixWorld(100, 100)), 0);
  // Between 0.009 and 0.01 lies the smallest radius drawn. The image is still blank here, so the
  // count of 1 comes from this draw alone.
  b.p.radius = 0.01f;
  SDrawTexSphere(b.p);
  EXPECT_EQ(CountDifferent(b.out, PixWorld(100, 100)), 1);
}

TEST(TexSphere, SeeThroughUprightAndTurned) {
  Ball b;
  SDrawTexSphere(b.p);
  for (int x : {35, 50, 60}) EXPECT_TRUE(Same(At(b.out, x, 50), At(b.source, x, 50))) << x;
  EXPECT_TRUE(Same(At(b.out, 50, 40), At(b.source, 50, 40)));
  Ball t;
  t.p.upright = false;
  SDrawTexSphere(t.p);
  // The turned view is mirrored through the centre at 50 on both axes: 55 reads 50 - 5 = 45, and
  // 57 reads 43.
  EXPECT_TRUE(Same(At(t.out, 55, 50), At(t.source, 45, 50)));
  EXPECT_TRUE(Same(At(t.out, 50, 57), At(t.source, 50, 43)));
}

TEST(TexSphere, BulgeBendsTowardTheRim) {
  Ball b;
  b.p.radius = 8;
  b.p.bulge = 1;
  SDrawTexSphere(b.p);
  // At distance 5: (1 + 25/64) · 5 = 6.95, read at 6.95 + 0.5 rounded down.
  EXPECT_TRUE(Same(At(b.out, 55, 50), At(b.source, 57, 50)));
  Ball s;
  s.p.radius = 8;
  s.p.bulge = -1;
  SDrawTexSphere(s.p);
  // 5 · (1 - 25/64) = 3.05; at distance 7, 7 · (1 - 49/64) = 1.64.
  EXPECT_TRUE(Same(At(s.out, 55, 50), At(s.source, 53, 50)));
  EXPECT_EQ(At(s.out, 57, 50).red, At(s.source, 52, 50).red);  // colour only: the rim ramps the alpha
}

TEST(TexSphere, MirrorWrapFolds) {
  EXPECT_DOUBLE_EQ(FXDraw::MirrorWrap(-2.5, 10), 2.5);
  EXPECT_DOUBLE_EQ(FXDraw::MirrorWrap(12, 10), 8);
  // Folding over 10 repeats every 20: 25 - 20 = 5, while 12 comes back from the far end as 20 - 12
  // = 8.
  EXPECT_DOUBLE_EQ(FXDraw::MirrorWrap(25, 10), 5);
  EXPECT_DOUBLE_EQ(FXDraw::MirrorWrap(7, 10), 7);
  EXPECT_DOUBLE_EQ(FXDraw::MirrorWrap(7, 0), 0);  // a one-pixel source
  // NaN never equals itself, so this comparison fails if a huge input turns into NaN.
  EXPECT_DOUBLE_EQ(FXDraw::MirrorWrap(1e30, 10), FXDraw::MirrorWrap(1e30, 10));
  double p = 3, f = 6;
  FXDraw::FootprintWrap(p, f, 10);  // the footprint spans the source: its centre
  EXPECT_EQ(p, 5);
  EXPECT_EQ(f, 5);
  p = 1, f = 2;
  FXDraw::FootprintWrap(p, f, 10);
  // 1 mirrored about 2 gives 3, from where a reach of 2 to either side covers 1 to 5, inside the
  // source.
  EXPECT_EQ(p, 3);
}

TEST(TexSphere, AlphaProfiles) {
  Ball b;
  b.p.alphaProfile = 1;
  SDrawTexSphere(b.p);
  EXPECT_EQ(double(At(b.out, 50, 50).alpha), 0.0);
  Ball k;
  k.p.alphaProfile = 3;
  SDrawTexSphere(k.p);
  EXPECT_EQ(double(At(k.out, 50, 50).alpha), double(BuildTraits::kWhiteLevel));
  // Distance 10 in a radius of 20 gives 1 - (10/20)² = 0.75, stated once for each build depth.
  EXPECT_NEAR(double(At(k.out, 60, 50).alpha), ByDepth(0.75, 191, 24576), kTol);
}

TEST(TexSphere, LightenByDistance) {
  Ball b;
  b.p.textureMode = FXDraw::kTextureFlat;
  b.p.colour = Colour(1, 0.2, 0.4, 0.6);
  b.p.shadingMode = FXDraw::kShadeLighten;
  b.p.shadingAmount = 0.75f;
  b.p.radius = 10;
  SDrawTexSphere(b.p);
  EXPECT_TRUE(Same(At(b.out, 50, 50), b.p.colour));
  // d² = 50 = R² / 2: trunc(0.75 · 256 / 100 · 50) = 96.
  EXPECT_TRUE(Same(At(b.out, 55, 55), FXDraw::FX_Lighten(b.p.colour, 96)));
  for (int mode : {3, 4}) {  // a light that is off, no host lights: unshaded
    Ball l;
    l.p.textureMode = FXDraw::kTextureFlat;
    l.p.colour = b.p.colour;
    l.p.shadingMode = mode;
    SDrawTexSphere(l.p);
    EXPECT_TRUE(Same(At(l.out, 50, 50), b.p.colour)) << mode;
  }
}

TEST(TexSphere, TinySourcesAndWideFootprints) {
  PixWorld one(1, 1), out(60, 60);
  At(one, 0, 0) = Colour(1, 1, 0, 0);
  ShortRect clip{0, 0, 60, 60};
  SDrawTexSphereParams p;
  p.clip = &clip;
  p.texture = &one;
  p.destination = &out;
  p.radius = 25;
  p.x = 30;
  p.y = 30;
  p.lookX = 1e30f;
  p.lookBlend = 0.5f;
  for (int mode : {0, 1}) {
    p.textureMode = mode;
    SDrawTexSphere(p);
    EXPECT_TRUE(Same(At(out, 30, 30), At(one, 0, 0))) << mode;
  }
}

TEST(TexSphere, TilesComposeTheWholeImage) {
  PixWorld source(120, 90), whole(160, 120), tiled(160, 120);
  FillSource(source);
  std::vector<SDrawTexSphereParams> balls;
  for (int k = 0; k < 300; ++k) {
    SDrawTexSphereParams p;
    p.texture = &source;
    // Radii run from 1 to 20.9, and the centres below run past every edge of the 160 × 120 image,
    // so many balls are cut by the image as well as by tiles.
    p.radius = 1 + (k * 37 % 200) / 10.0f;
    p.x = float((k * 53) % 190 - 15);
    p.y = float((k * 29) % 150 - 15);
    p.textureMode = k % 4;
    p.bulge = ((k % 5) - 2) / 2.0f;
    p.upright = k % 3 != 0;
    p.shadingMode = k % 3;
    p.shadingAmount = 0.6f;
    p.alphaProfile = k % 5;
    p.over = k % 4 != 1;
    p.lookBlend = 0.3f;
    p.lookX = 40;
    p.lookY = 70;
    p.colour = Colour(0.8, 0.9, 0.3, 0.1);
    balls.push_back(p);
  }
  auto draw = [&](const PixWorld& target, ShortRect tile) {
    // Each ball is copied before its destination and clip are set, so the threads share the list
    // and the source for reading only.
    for (SDrawTexSphereParams p : balls) {
      p.destination = const_cast<PixWorld*>(&target);
      p.clip = &tile;
      SDrawTexSphere(p);
    }
  };
  draw(whole, ShortRect{0, 0, 120, 160});
  std::vector<std::thread> tasks;
  for (int t = 0; t < 16; ++t)
    tasks.emplace_back([&, t] {
      // The rectangle is top, left, bottom, right. Tile 6 covers rows 30 to 59 and columns 80 to
      // 119; no two tiles overlap, so the threads need no lock.
      draw(tiled, ShortRect{int16_t(t / 4 * 30), int16_t(t % 4 * 40), int16_t(t / 4 * 30 + 30), int16_t(t % 4 * 40 + 40)});
    });
  for (auto& t : tasks) t.join();
  EXPECT_EQ(CountDifferent(whole, tiled), 0);
  WriteSheet(whole, "textured_spheres");
}

}  // namespace
