/*
 * Pins the arithmetic of pixel compositing, lightening and darkening in float, 8-bit and 16-bit
 * pixels, and of the rotation and camera projection. Full scale is 1.0, 255 and 32768
 * respectively, and colours are not premultiplied by alpha. Compositing changes the bottom pixel
 * in place, whereas the shading functions return a new pixel and keep alpha. Integer expectations
 * are written out with their shifts and truncation, so a change of rounding shows up as a failure.
 */
#include <gtest/gtest.h>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/DrawTypes.h"

using FXDraw::CompositePixels;
using FXDraw::CompositePixelsPrecise;
using FXDraw::FX_Darken;
using FXDraw::FX_Lighten;

namespace {

PixFloat F(float a, float r, float g, float b) { return PixFloat{{a, r, g, b}}; }

void ExpectPix(const PixFloatBase& p, float a, float r, float g, float b) {
  EXPECT_NEAR(p.alpha, a, 1e-6);
  EXPECT_NEAR(p.red, r, 1e-6);
  EXPECT_NEAR(p.green, g, 1e-6);
  EXPECT_NEAR(p.blue, b, 1e-6);
}

TEST(DrawCompositing, FloatOverFollowsTheAlphaCases) {
  // In the last case half covers half: alpha is 0.5 + 0.5 * 0.5 = 0.75, and the white top
  // contributes 0.5 of that, so the colour is 0.5 / 0.75. Over an opaque bottom the divisor is 1
  // and the result is a plain blend.
  struct Case {
    PixFloat bottom, top, expected;
  } cases[] = {
      {F(0.7f, 0.1f, 0.2f, 0.3f), F(0.0f, 1, 1, 1), F(0.7f, 0.1f, 0.2f, 0.3f)},   // alpha 0 top: unchanged
      {F(0.7f, 0.1f, 0.2f, 0.3f), F(1.0f, 0.9f, 0.8f, 0.6f), F(1.0f, 0.9f, 0.8f, 0.6f)},  // opaque top: copied
      {F(0.0f, 0.9f, 0.9f, 0.9f), F(0.5f, 0.2f, 0.4f, 0.6f), F(0.5f, 0.2f, 0.4f, 0.6f)},  // onto alpha 0: copied
      {F(1.0f, 0, 0, 0), F(0.25f, 1, 1, 1), F(1.0f, 0.25f, 0.25f, 0.25f)},
      {F(0.5f, 0, 0, 0), F(0.5f, 1, 1, 1), F(0.75f, 0.5f / 0.75f, 0.5f / 0.75f, 0.5f / 0.75f)},
  };
  for (const Case& c : cases) {
    // Each form gets its own copy, because compositing overwrites the bottom pixel.
    PixFloatBase plain = c.bottom, precise = c.bottom;
    CompositePixels(plain, c.top);
    CompositePixelsPrecise(precise, c.top);
    ExpectPix(plain, c.expected.alpha, c.expected.red, c.expected.green, c.expected.blue);
    ExpectPix(precise, c.expected.alpha, c.expected.red, c.expected.green, c.expected.blue);
  }
}

TEST(DrawCompositing, EightBitFormsDifferInRounding) {
  Pix32Base plain{128, 0, 0, 0}, precise{128, 0, 0, 0};
  const Pix32Base top{128, 255, 255, 255};
  CompositePixels(plain, top);
  CompositePixelsPrecise(precise, top);
  // The exact alpha is 128 + 128 * 127 / 255 = 191.75, which the plain form gives as 191 and the
  // precise one as 192.
  EXPECT_EQ(plain.alpha, 191);
  EXPECT_EQ(precise.alpha, 192);
  // Channels: (k (r Cb + a Ct)) >> 16 with k = 65536 / (a + r).
  EXPECT_EQ(plain.red, (65536u / 191u * (128u * 255u)) >> 16);
  // The alpha is the divisor, so the higher precise alpha gives the lower colour: 65536 / 192
  // truncates to 341 and red becomes 169, against 343 and 170 in the plain form.
  EXPECT_EQ(precise.red, (65536u / 192u * (128u * 255u)) >> 16);
  // Opaque bottom: Cb + ((a (Ct - Cb)) >> 8), arithmetic shift.
  Pix32Base opaque{255, 200, 10, 0};
  CompositePixels(opaque, Pix32Base{100, 0, 255, 0});
  // The arithmetic shift rounds down, also for negative differences: -20000 >> 8 is -79, not -78,
  // which gives 121.
  EXPECT_EQ(opaque.red, 200 + ((100 * -200) >> 8));
  EXPECT_EQ(opaque.green, 10 + ((100 * 245) >> 8));
  EXPECT_EQ(opaque.alpha, 255);
}

TEST(DrawCompositing, SixteenBitFormsAgree) {
  Pix64Base plain{16384, 0, 0, 0}, precise{16384, 0, 0, 0};
  const Pix64Base top{16384, 32768, 32768, 32768};
  CompositePixels(plain, top);
  CompositePixelsPrecise(precise, top);
  // Half over half is 16384 + 8192, exact in this depth, so the two forms have nothing to round
  // differently.
  EXPECT_EQ(plain.alpha, 24576);
  EXPECT_EQ(precise.alpha, 24576);
  EXPECT_EQ(plain.red, 16384u * 32768u / 24576u);
  EXPECT_EQ(precise.red, plain.red);
  Pix64Base copied{0, 1, 2, 3};
  CompositePixels(copied, Pix64Base{5, 6, 7, 8});
  EXPECT_EQ(copied.alpha, 5);
  EXPECT_EQ(copied.blue, 8);
}

TEST(DrawShading, FloatLightenAndDarken) {
  const PixFloat c = F(0.6f, 0.5f, 1.5f, -0.2f);
  ExpectPix(FX_Lighten(c, 1), 0.6f, 0.5f, 1.5f, -0.2f);
  // Float darkening multiplies by (255 - amount) / 255 and already acts at amount 1, where
  // lightening still changes nothing.
  ExpectPix(FX_Darken(c, 1), 0.6f, 0.5f * 254.0f / 255.0f, 1.5f * 254.0f / 255.0f, -0.2f);
  ExpectPix(FX_Darken(c, 0), 0.6f, 0.5f, 1.5f, -0.2f);
  const PixFloat lit = FX_Lighten(c, 255);
  EXPECT_EQ(lit.red, 1.0f);
  EXPECT_EQ(lit.green, 1.5f);  // above full: kept
  EXPECT_EQ(lit.blue, 1.0f);
  // Amounts above 255 act as full strength and do not overshoot.
  EXPECT_EQ(FX_Lighten(c, 300).red, 1.0f);
  const PixFloat dark = FX_Darken(c, 300);
  EXPECT_EQ(dark.red, 0.0f);
  EXPECT_EQ(dark.blue, -0.2f);  // below 0: kept
  ExpectPix(FX_Lighten(F(1, 0, 0.5f, 1), 192), 1, 192.0f / 255.0f, 0.5f * (1 - 192.0f / 255.0f) + 192.0f / 255.0f, 1);
}

TEST(DrawShading, IntegerLightenAndDarken) {
  Pix32 c8;
  c8.alpha = 200;
  c8.red = 255;
  c8.green = 0;
  c8.blue = 100;
  const Pix32 lit = FX_Lighten(c8, 100);
  EXPECT_EQ(lit.red, 254);  // stops short of full
  EXPECT_EQ(lit.green, 99);
  // A channel becomes (amount - 1) + ((channel * (256 - amount)) >> 8), here 99 + 60 = 159. The
  // missing 1 is why a full channel drops to 254.
  EXPECT_EQ(lit.blue, 99 + ((100 * 156) >> 8));
  EXPECT_EQ(lit.alpha, 200);
  EXPECT_EQ(FX_Lighten(c8, 255).red, 254);
  // Full white takes amount 256; at 255 the result still stops at 254.
  EXPECT_EQ(FX_Lighten(c8, 256).green, 255);
  EXPECT_EQ(FX_Darken(c8, 1).red, 255);  // amounts up to 1 change nothing
  EXPECT_EQ(FX_Darken(c8, 231).red, (255 * 25) >> 8);
  EXPECT_EQ(FX_Darken(c8, 256).red, 0);

  Pix64 c16;
  c16.alpha = 32768;
  c16.red = 32768;
  c16.green = 0;
  c16.blue = 1000;
  EXPECT_EQ(FX_Lighten(c16, 192).red, 32767);
  // The same formula with the amount scaled to this depth: 192 * 128 - 1 = 24575.
  EXPECT_EQ(FX_Lighten(c16, 192).green, 24575);
  EXPECT_EQ(FX_Lighten(c16, 257).blue, 32768);
  EXPECT_EQ(FX_Darken(c16, 231).red, 3200);
  EXPECT_EQ(FX_Darken(c16, 256).red, 0);
  EXPECT_EQ(FX_Darken(c16, 257).blue, 0);
  EXPECT_EQ(FX_Darken(c16, 1).blue, 1000);
}

TEST(DrawRotation, IdentityAndQuarterTurn) {
  const FX_3D_Matrix id = JE_Set_Rot(0, 0, 0);
  const double expectId[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double got[9] = {id.m0, id.m1, id.m2, id.m3, id.m4, id.m5, id.m6, id.m7, id.m8};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(got[k], expectId[k]) << k;
  const FX_3D_Matrix q = JE_Set_Rot(0, 0, 90);
  const double expectQ[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const double gotQ[9] = {q.m0, q.m1, q.m2, q.m3, q.m4, q.m5, q.m6, q.m7, q.m8};
  // Sine and cosine of a quarter turn are not exact in floating point, hence the tolerance; the
  // identity above is compared exactly.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(gotQ[k], expectQ[k], 1e-15) << k;
  // (x, y, z) = (2, 3, 4) maps to (-3, 2, 4).
  EXPECT_NEAR(q.m0 * 2 + q.m3 * 3 + q.m6 * 4, -3, 1e-14);
  EXPECT_NEAR(q.m1 * 2 + q.m4 * 3 + q.m7 * 4, 2, 1e-14);
  EXPECT_NEAR(q.m2 * 2 + q.m5 * 3 + q.m8 * 4, 4, 1e-14);
  // A turn about x: y goes to z.
  const FX_3D_Matrix x = JE_Set_Rot(90, 0, 0);
  // z' = m2 x + m5 y + m8 z, so m5 = 1 sends y to z, and m7 = -1 sends z to -y.
  EXPECT_NEAR(x.m5, 1, 1e-15);
  EXPECT_NEAR(x.m7, -1, 1e-15);
}

TEST(DrawCamera, ProjectsThroughTheRowsAndRejectsPointsBehind) {
  CamTransfer cam;
  cam.c3 = 1;  // screen x row (1, 0, 0)
  cam.c7 = 1;  // screen y row (0, 1, 0)
  cam.c11 = 1; // depth row (0, 0, 1)
  cam.c12 = 2;
  cam.c13 = 1;
  CameraRec rec;
  rec.now = &cam;
  rec.width = 100;
  rec.height = 50;
  rec.centreX = 50;
  rec.centreY = 25;
  FX_D_2DPoint s{-7, -7};
  ASSERT_TRUE(ProjectThroughCamera(rec, FX_D_Point{0.1, -0.2, 0.5}, s));
  // Depth is 0.5 + c12 = 2.5 and the scale c13 / 2.5 = 0.4, so x = 0.1 * 0.4 * 100 + 50 = 54.
  EXPECT_NEAR(s.x, 0.1 * (1 / 2.5) * 100 + 50, 1e-12);
  EXPECT_NEAR(s.y, -0.2 * (1 / 2.5) * 100 + 25, 1e-12);  // scaled by the width too
  EXPECT_FALSE(ProjectThroughCamera(rec, FX_D_Point{0, 0, -2}, s));  // depth exactly 0
  EXPECT_FALSE(ProjectThroughCamera(rec, FX_D_Point{0, 0, -3}, s));
  // A NaN depth must be refused as well, though it compares false against 0 in either direction.
  EXPECT_FALSE(ProjectThroughCamera(rec, FX_D_Point{0, 0, std::nan("")}, s));
  EXPECT_EQ(s.x, 0.1 * (1 / 2.5) * 100 + 50);  // untouched by the rejected points
}

}  // namespace
