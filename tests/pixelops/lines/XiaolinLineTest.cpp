#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "../rgbmix/RGBMixTestSupport.h"
#include "pixelops/lines/XiaolinLine.h"
#include "pixelops/rgbmix/RGBMix.h"

using namespace MixTest;

namespace {

int32_t Fixed(double pixels) { return int32_t(std::lround(pixels * 65536.0)); }
LPoint At16(double x, double y) { return LPoint{Fixed(y), Fixed(x)}; }

PixWorld Clear(int w, int h) {
  PixWorld world(w, h);
  Fill(world, [](int, int) { return Make(0, 0, 0, 0); });
  return world;
}

void Draw(const PixWorld& world, double x1, double y1, double x2, double y2, Pix colour,
          XiaolinAlphaMode mode = kXiaolinCoverage, const RGBMix* mixer = nullptr) {
  XiaolinLine line(world, colour, mode, mixer);
  line.DoLine(At16(x1, y1), At16(x2, y2));
}

std::set<std::pair<int, int>> Touched(const PixWorld& world) {
  std::set<std::pair<int, int>> touched;
  for (int y = 0; y < world.GetHeight(); ++y)
    for (int x = 0; x < world.GetWidth(); ++x)
      if (At(world, x, y).alpha != 0) touched.insert({x, y});
  return touched;
}

TEST(XiaolinLine, EndPointsInEitherOrderDrawTheSamePixels) {
  const double lines[][4] = {{1.3, 2.7, 17.8, 9.1},  {2.0, 14.5, 15.25, 1.75}, {4.6, 1.2, 6.1, 15.9},
                             {12.4, 0.5, 3.3, 14.2}, {0.0, 5.0, 18.0, 5.0},    {7.5, 0.0, 7.5, 15.0}};
  for (const auto& l : lines) {
    PixWorld forward = Clear(20, 17), backward = Clear(20, 17);
    Draw(forward, l[0], l[1], l[2], l[3], Make(0.7, 0.9, 0.4, 0.1));
    Draw(backward, l[2], l[3], l[0], l[1], Make(0.7, 0.9, 0.4, 0.1));
    EXPECT_FALSE(Touched(forward).empty());
    EXPECT_TRUE(SameWorld(forward, backward)) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  }
  PixWorld small = Clear(4, 4);
  XiaolinLine steep(small, Pix::White, kXiaolinCoverage, nullptr);
  steep.DoLine(At16(3, 3), At16(1, 0));
  EXPECT_TRUE(steep.Swapped());
  EXPECT_FALSE(steep.XMajor());
}

// A 45 degree line walks along rows (equal extents are not x-major) and advances its minor
// position at every step: pixel (k, k) and, drawn as M + 1 at the same column, (k, k + 1).
TEST(XiaolinLine, FortyFiveDegreesStepsTheMinorAxisEveryPixel) {
  PixWorld world = Clear(10, 10);
  Draw(world, 1, 1, 5, 5, Make(1, 1, 1, 1));
  std::set<std::pair<int, int>> want;
  for (int k = 1; k <= 5; ++k) {
    want.insert({k, k});
    want.insert({k, k + 1});
  }
  EXPECT_EQ(Touched(world), want);
  EXPECT_TRUE(Near(At(world, 3, 3), 1, 1, 1, 1, Steps(0.5)));
}

// Kept as the lines look: every major position is plotted as M and again as M + 1 of the
// step before, so interior pixels take the colour twice and the two ends once.
TEST(XiaolinLine, InteriorPixelsAreCompositedTwice) {
  PixWorld world = Clear(10, 6);
  Draw(world, 2, 3, 6, 3, Make(0.5, 1, 0, 0));
  const double want[10] = {0, 0, 0.5, 0.75, 0.75, 0.75, 0.75, 0.5, 0, 0};
  for (int x = 0; x < 10; ++x) {
    EXPECT_NEAR(Frac(At(world, x, 3).alpha), want[x], Steps(1)) << x;
    EXPECT_EQ(At(world, x, 2).alpha, 0) << x;
    EXPECT_EQ(At(world, x, 4).alpha, 0) << x;
  }
  // Through a mixer in Multiply, an interior pixel of an opaque bottom is multiplied twice.
  PixWorld grey(10, 6);
  Fill(grey, [](int, int) { return Make(1, 0.8, 0.8, 0.8); });
  CompositeDataBlock block;
  block.firstMode = kApplyMultiply;
  PixWorld scratch(2, 2);
  RGBMix mixer(scratch, scratch, scratch, scratch, block);
  Draw(grey, 2, 3, 6, 3, Make(1, 0.5, 0.5, 0.5), kXiaolinCoverage, &mixer);
  EXPECT_NEAR(Frac(At(grey, 2, 3).red), 0.4, Steps(1));
  EXPECT_NEAR(Frac(At(grey, 4, 3).red), 0.2, Steps(1.5));
  EXPECT_NEAR(Frac(At(grey, 4, 2).red), 0.8, Steps(0.5));
}

TEST(XiaolinLine, FractionalRowsShareCoverage) {
  PixWorld world = Clear(8, 6);
  Draw(world, 1, 2.25, 4, 2.25, Make(1, 1, 1, 1));
  // Column 1 is plotted once: three quarters on row 2, a quarter on row 3 (the fraction
  // carried in eight bits, scaled by 255 / 256).
  EXPECT_NEAR(Frac(At(world, 1, 2).alpha), 1.0 - 64.0 * 255.0 / 65536.0, Steps(1));
  EXPECT_NEAR(Frac(At(world, 1, 3).alpha), 64.0 * 255.0 / 65536.0, Steps(1));
}

TEST(XiaolinLine, LinesOutsideAreRejectedAndCrossingLinesClipped) {
  PixWorld world = Clear(10, 10);
  Draw(world, -5, 1, -1, 8, Make(1, 1, 1, 1));
  Draw(world, 2, 12, 8, 15, Make(1, 1, 1, 1));
  Draw(world, 3, -4, 8, -0.5, Make(1, 1, 1, 1));
  Draw(world, 11, 2, 30, 7, Make(1, 1, 1, 1));
  EXPECT_TRUE(Touched(world).empty());
  Draw(world, -10, 5, 20, 5, Make(1, 1, 1, 1));
  std::set<std::pair<int, int>> row;
  for (int x = 0; x < 10; ++x) row.insert({x, 5});
  EXPECT_EQ(Touched(world), row);

  LPoint p = At16(-2, 0), q = At16(2, 4);
  ASSERT_TRUE(XiaolinLine::ClipToImage(p, q, 10, 10));
  EXPECT_EQ(p.h, 0);
  EXPECT_EQ(p.v, Fixed(2));
  p = At16(5, -3);
  q = At16(5, 20);
  ASSERT_TRUE(XiaolinLine::ClipToImage(p, q, 10, 10));
  EXPECT_EQ(p.v, 0);
  EXPECT_EQ(q.v, Fixed(9));
  EXPECT_EQ(q.h, Fixed(5));
  p = At16(4, 20);
  q = At16(20, 4);  // passes below the right corner
  EXPECT_FALSE(XiaolinLine::ClipToImage(p, q, 10, 10));
}

TEST(XiaolinLine, EdgesOfTheImage) {
  PixWorld world = Clear(6, 4);
  Draw(world, 0, 0, 3, 0, Make(1, 0.2, 0.4, 0.6));
  EXPECT_TRUE(Near(At(world, 0, 0), 1, 0.2, 0.4, 0.6, Steps(0.5)));  // row 0 and column 0 are drawn
  XiaolinLine line(world, Make(1, 1, 1, 1), kXiaolinCoverage, nullptr);
  line.AntiAliasPixel(1, 6, 0.0f);   // column = width
  line.AntiAliasPixel(4, 1, 0.0f);   // row = height
  line.AntiAliasPixel(-1, 2, 0.0f);
  EXPECT_EQ(At(world, 5, 1).alpha, 0);
  // A single point walks one position.
  PixWorld dot = Clear(6, 4);
  Draw(dot, 2.5, 1.25, 2.5, 1.25, Make(1, 1, 1, 1));
  for (const auto& p : Touched(dot)) {
    EXPECT_GE(p.first, 2);
    EXPECT_LE(p.first, 3);
    EXPECT_GE(p.second, 1);
    EXPECT_LE(p.second, 2);
  }
  EXPECT_FALSE(Touched(dot).empty());
}

TEST(XiaolinLine, PixelModes) {
  PixWorld world(3, 1);
  Fill(world, [](int, int) { return Make(0.2, 0.1, 0.1, 0.1); });
  XiaolinLine paint(world, Make(0.3, 0.9, 0.5, 0.7), kXiaolinPaint, nullptr);
  paint.AntiAliasPixel(0, 0, 0.0f);  // full coverage: the colour at full alpha
  paint.AntiAliasPixel(0, 1, 1.0f);  // none: the pixel's colours at full alpha
  EXPECT_TRUE(Near(At(world, 0, 0), 1, 0.9, 0.5, 0.7, Steps(0.5)));
  EXPECT_TRUE(Near(At(world, 1, 0), 1, 0.1, 0.1, 0.1, Steps(0.5)));
  PixWorld clear = Clear(2, 1);
  XiaolinLine over(clear, Make(0.5, 0.9, 0.5, 0.7), kXiaolinCoverage, nullptr);
  over.AntiAliasPixel(0, 0, 0.0f);
  EXPECT_TRUE(Near(At(clear, 0, 0), 0.5, 0.9, 0.5, 0.7, Steps(0.5)));
  // Fading toward both ends: the middle of a long line is stronger than its ends.
  PixWorld fade = Clear(20, 3);
  Draw(fade, 1, 1, 18, 1, Make(1, 1, 1, 1), kXiaolinFadeBothEnds);
  EXPECT_GT(At(fade, 10, 1).alpha, At(fade, 2, 1).alpha);
  EXPECT_GT(At(fade, 10, 1).alpha, At(fade, 17, 1).alpha);
}

TEST(XiaolinLine, ImagesDrawLinesThroughIt) {
  InstallLineServices();
  PixWorld viaWorld = Clear(12, 9), direct = Clear(12, 9);
  viaWorld.DrawLine(1.5f, 2.25f, 10.0f, 7.5f, Make(1, 0.3, 0.6, 0.9));
  Draw(direct, 1.5, 2.25, 10.0, 7.5, Make(1, 0.3, 0.6, 0.9));
  EXPECT_FALSE(Touched(direct).empty());
  EXPECT_TRUE(SameWorld(viaWorld, direct));
}

// Through a mixer that mixes fully back toward the background, a line leaves the image as it was.
TEST(XiaolinLine, FullNegativeMixBackRestoresThePixels) {
  PixWorld image(12, 8);
  Fill(image, [](int x, int y) { return Noise(uint32_t(x * 7 + y * 31 + 1), 0.2); });
  PixWorld before(12, 8);
  image.CopyTo(before);
  CompositeDataBlock block;
  block.firstMode = kApplyOverlay;
  block.mixBack = -256.0f;
  PixWorld scratch(2, 2);
  RGBMix mixer(scratch, scratch, scratch, scratch, block);
  Draw(image, 0.5, 1.25, 11.0, 6.5, Make(0.8, 0.9, 0.2, 0.5), kXiaolinCoverage, &mixer);
  EXPECT_TRUE(SameWorld(image, before));
}

}  // namespace
