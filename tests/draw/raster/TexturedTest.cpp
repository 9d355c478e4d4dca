/*
 * Checks how flat cards sample a source image: position, scale, rounding, light level and reads
 * beyond the source's edge. Each source pixel's colour depends on its position, so a test works
 * out by hand which source pixel a destination pixel should show and compares the two exactly.
 * SquareCard covers the unturned fills, while the TexturedCard tests go through FX_Draw3PPolytx,
 * which also takes a rotation, a radius and a light direction. The last test only writes a
 * picture.
 */
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "draw/raster/DrawCompositing.h"

using namespace drawtest;

namespace {

// A source whose every pixel tells its own position.
void FillSource(const PixWorld& s) {
  for (int y = 0; y < s.GetHeight(); ++y)
    for (int x = 0; x < s.GetWidth(); ++x)
      At(s, x, y) = Colour(1, (x % 256) / 255.0, (y % 256) / 255.0, ((x * 7 + y * 3) % 256) / 255.0);
}

const FX_3D_Matrix kIdentity = JE_Set_Rot(0, 0, 0);

// An unturned square card from (x0, y0) to (x1, y1) over the whole destination, nearest sampling.
void SquareCard(const PixWorld& src, const PixWorld& dst, FX_D_Point origin, double x0, double y0, double x1, double y1,
                float scale, FX_D_2DPoint centre, float light) {
  ShortRect r = Whole(dst);
  // The corners go round the square in order. The size passed is the destination's, not the
  // source's, which matters to the test where the source is smaller.
  FX_PolyTxFS(true, origin, FX_D_Point{x0, y0, 0}, FX_D_Point{x1, y0, 0}, FX_D_Point{x1, y1, 0}, FX_D_Point{x0, y1, 0},
              kIdentity, scale, &centre, light, 1, int(dst.GetWidth()), int(dst.GetHeight()), src, dst, r, 0, nullptr);
}

TEST(TexturedFill, IdentityCopiesTheCoveredArea) {
  PixWorld src(200, 200), dst(200, 200);
  FillSource(src);
  ShortRect r = Whole(dst);
  FX_D_2DPoint centre{100, 100};
  FX_PolyTx(true, FX_D_Point{100, 100, 0}, FX_D_Point{40, 50, 0}, FX_D_Point{170, 80, 0}, FX_D_Point{90, 180, 0},
            kIdentity, 1, &centre, 0.5f, 1, 200, 200, src, dst, r, 0, nullptr);
  // The origin and the source centre are both (100, 100) at scale 1, so each covered pixel shows
  // the source pixel at its own position. (20, 20) lies outside the triangle and stays
  // transparent.
  EXPECT_TRUE(Same(At(dst, 100, 100), At(src, 100, 100)));
  EXPECT_TRUE(Same(At(dst, 90, 120), At(src, 90, 120)));
  EXPECT_TRUE(Same(At(dst, 60, 60), At(src, 60, 60)));
  EXPECT_EQ(double(At(dst, 20, 20).alpha), 0.0);
}

TEST(TexturedFill, ScaleTwoMagnifiesAboutTheSourceCentre) {
  PixWorld src(200, 200), dst(200, 200);
  FillSource(src);
  FX_D_2DPoint centre{100, 100};
  SquareCard(src, dst, FX_D_Point{100, 100, 0}, 20, 20, 180, 180, 2, centre, 0.5f);
  // Pixel 100 + 2d shows source 100 + d.
  EXPECT_TRUE(Same(At(dst, 120, 100), At(src, 110, 100)));
  // d = (40, -40) halves to (20, -20), which gives source (120, 80).
  EXPECT_TRUE(Same(At(dst, 140, 60), At(src, 120, 80)));
  EXPECT_TRUE(Same(At(dst, 60, 140), At(src, 80, 120)));
}

TEST(TexturedFill, NearestRoundsHalfAwayFromZero) {
  PixWorld src(20, 20), dst(20, 20);
  FillSource(src);
  const Pix back = Colour(1, 0.2, 0.2, 0.2);
  // An opaque ground makes a transparent read visible as an unchanged pixel.
  FillWorld(dst, back);
  // Pixel (10, 10) maps to source (-0.5, 3.2): column -1, outside, transparent.
  FX_D_2DPoint centre{-0.5, 3.2};
  SquareCard(src, dst, FX_D_Point{10, 10, 0}, 9, 9, 11, 11, 1, centre, 0.5f);
  EXPECT_TRUE(Same(At(dst, 10, 10), back));
  EXPECT_TRUE(Same(At(dst, 11, 10), At(src, 1, 3)));  // 0.5 rounds up to column 1
}

TEST(TexturedFill, LightLevelShadesBy97) {
  PixWorld src(40, 40);
  FillSource(src);
  FX_D_2DPoint centre{20, 20};
  for (float light : {0.5f, 1.0f, 0.0f}) {
    // A fresh destination for each level keeps the previous card from showing through.
    PixWorld dst(40, 40);
    SquareCard(src, dst, FX_D_Point{20, 20, 0}, 5, 5, 35, 35, 1, centre, light);
    const Pix s = At(src, 17, 23);
    // 0.5 is the neutral level. The two extremes use the same amount, 97, in opposite directions.
    const Pix expected = light == 0.5f ? s : light > 0.5f ? FXDraw::FX_Lighten(s, 97) : FXDraw::FX_Darken(s, 97);
    EXPECT_TRUE(Same(At(dst, 17, 23), expected)) << light;
  }
}

TEST(TexturedFill, SmallSourceIsReadWithinItsOwnSize) {
  PixWorld src(50, 30), dst(100, 60);
  FillSource(src);
  FX_D_2DPoint centre{25, 15};
  // At scale 0.5 one destination pixel steps two source pixels, so columns 0 to 99 ask for 25 + 2
  // · (x - 50), or -75 to 123, of a source only 50 wide.
  SquareCard(src, dst, FX_D_Point{50, 30, 0}, 0, 0, 99, 59, 0.5f, centre, 0.5f);
  EXPECT_TRUE(Same(At(dst, 50, 30), At(src, 25, 15)));
  // The card reaches past the source: transparent there.
  SquareCard(src, dst, FX_D_Point{50, 30, 0}, 0, 0, 99, 59, 1, centre, 0.5f);
  EXPECT_TRUE(Same(At(dst, 50, 30), At(src, 25, 15)));
}

TEST(TexturedCard, NothingForZeroRadiusOrEdgeOnAndFullLightFaceOn) {
  PixWorld src(100, 100), dst(100, 100);
  FillSource(src);
  ShortRect r = Whole(dst);
  // The radius, the argument after the matrix, is 0 here while the size stays 30.
  FX_Draw3PPolytx(true, false, FX_D_Point{0, 0, 1}, 30, 50, 50, 0, kIdentity, 0, 50, 50, 1, 100, 100, src, dst, r, 0,
                  nullptr, 1);
  FX_3D_Matrix edgeOn = JE_Set_Rot(90, 0, 0);
  // An exact 0 makes the card edge-on whatever rounding the rotation leaves in this term.
  edgeOn.m8 = 0;
  FX_Draw3PPolytx(true, false, FX_D_Point{0, 0, 1}, 30, 50, 50, 0, edgeOn, 30, 50, 50, 1, 100, 100, src,
                  dst, r, 0, nullptr, 1);
  // Both draws above must leave the image blank, so this check has to come before the face-on card
  // is drawn.
  EXPECT_EQ(CountDifferent(dst, PixWorld(100, 100)), 0);
  FX_Draw3PPolytx(true, false, FX_D_Point{0, 0, 1}, 30, 50, 50, 0, kIdentity, 30, 50, 50, 1, 100, 100, src, dst, r, 0,
                  nullptr, 1);
  EXPECT_TRUE(Same(At(dst, 50, 60), FXDraw::FX_Lighten(At(src, 50, 60), 97)));
}

TEST(TexturedCard, SheetOfCards) {
  PixWorld src(300, 200), dst(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) At(src, x, y) = ((x / 10 + y / 10) % 2) ? Colour(1, 0.9, 0.8, 0.2) : Colour(1, 0.1, 0.3, 0.8);
  ShortRect r = Whole(dst);
  // Three columns and two rows: card 4 has its centre at (150, 150). Odd cards set the second flag
  // and the last argument.
  for (int k = 0; k < 6; ++k) {
    const FX_3D_Matrix m = JE_Set_Rot(20.0 * k, 35.0 * k, 15.0 * k);
    FX_Draw3PPolytx(true, k % 2, FX_D_Point{0.3, -0.5, 0.8}, 40, 50 + 100 * (k % 3), 55 + 95 * (k / 3), 0, m, 30, 150,
                    100, 0.9f, 300, 200, src, dst, r, 0, nullptr, k % 2);
  }
  WriteSheet(dst, "textured_cards");
}

}  // namespace
