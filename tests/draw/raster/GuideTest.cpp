#include <gtest/gtest.h>

#include <vector>

#include "DrawTestSupport.h"
#include "draw/raster/Guides.h"

using namespace drawtest;

namespace {

// The camera whose rows are the identity: screen x along x, screen y along y, depth along z.
struct IdentityCamera {
  CamTransfer cam;
  CameraRec rec;
  IdentityCamera(double c12, double c13, float width, float height) {
    cam.c3 = 1;
    cam.c7 = 1;
    cam.c11 = 1;
    cam.c12 = c12;
    cam.c13 = c13;
    rec.now = &cam;
    rec.width = width;
    rec.height = height;
    rec.centreX = width / 2;
    rec.centreY = height / 2;
  }
};

struct Quad {
  FX_D_2DPoint q[4];
  Pix colour;
  bool over;
};

struct Recorder {
  std::vector<Quad>* quads;
  void operator()(const FX_D_2DPoint q[4], const Pix& colour, bool over) const {
    quads->push_back(Quad{{q[0], q[1], q[2], q[3]}, colour, over});
  }
};

TEST(Guides, RibbonAcrossItsSegmentOrAlongZ) {
  FX_D_Point c[4];
  FXDraw::RibbonCorners(FX_D_Point{0, 0, 0}, FX_D_Point{0, 1, 0}, 0.25, c);
  EXPECT_EQ(c[0].z, 0.25);  // A = p1 + (0, 0, width)
  EXPECT_EQ(c[1].z, -0.25);
  EXPECT_EQ(c[2].y, 1);
  EXPECT_EQ(c[2].z, -0.25);  // D = p2 - o
  EXPECT_EQ(c[3].z, 0.25);
  FXDraw::RibbonCorners(FX_D_Point{0, 0, 0}, FX_D_Point{2, 5, 0}, 0.5, c);
  EXPECT_EQ(c[0].x, 0);  // across x within the x-z plane: along z
  EXPECT_EQ(c[0].z, 0.5);
}

TEST(Guides, RibbonWithACornerAtTheCameraDrawsNothing) {
  IdentityCamera cam(1, 1, 100, 100);
  std::vector<Quad> quads;
  // Along y, so offset along z: corner B at depth z + 1 = 0 exactly.
  FXDraw::PolyLine(Recorder{&quads}, true, FX_D_Point{}, FX_D_Point{0, 0, -0.75}, FX_D_Point{0, 1, -0.75}, 0.25, cam.rec,
                   Colour(1, 1, 1, 1));
  EXPECT_TRUE(quads.empty());
  FXDraw::PolyLine(Recorder{&quads}, true, FX_D_Point{3, 4, 0}, FX_D_Point{0, 0, 0}, FX_D_Point{0.1, 0, 0}, 0.01, cam.rec,
                   Colour(1, 1, 1, 1));
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR(quads[0].q[0].x, 53, 1e-9);  // (0, 0, -0.01) at depth 0.99, plus the offset
  EXPECT_NEAR(quads[0].q[0].y, 54, 1e-9);
}

TEST(Guides, CubeFacesKeepTheirScreenSizeAndLightByFacing) {
  IdentityCamera cam(2, 1, 100, 100);
  std::vector<Quad> quads;
  const Pix colour = Colour(0.3, 0.2, 0.4, 0.6);
  FXDraw::Box3D(Recorder{&quads}, FX_D_Point{}, 0.05, cam.rec, colour);
  // Face 1 (back, normal +z) under; face 2 (front) over, then its letter Z with the bar (4
  // strokes); faces 3 to 6 edge-on, under.
  ASSERT_EQ(quads.size(), 1u + 1u + 4u + 4u);
  EXPECT_FALSE(quads[0].over);
  EXPECT_NEAR(quads[0].q[0].x - 50, 10 / 2.1, 0.005);
  EXPECT_TRUE(quads[1].over);
  EXPECT_NEAR(quads[1].q[0].x - 50, 10 / 1.9, 0.005);
  Pix face, letter;
  FXDraw::CubeColours(colour, face, letter);
  EXPECT_TRUE(Same(quads[1].colour, FXDraw::FX_Lighten(face, 110)));
  EXPECT_TRUE(Same(quads[0].colour, FXDraw::FX_Darken(face, 110)));
  EXPECT_EQ(double(face.alpha), ByDepth(0.5, 127, 16384));
  EXPECT_EQ(letter.alpha, BuildTraits::kWhite);
  EXPECT_EQ(letter.green, BuildTraits::Channel(BuildTraits::kWhite - colour.green));
  for (int k = 2; k < 6; ++k) {
    EXPECT_TRUE(quads[k].over);
    EXPECT_TRUE(Same(quads[k].colour, letter));
  }
  for (int k = 6; k < 10; ++k) EXPECT_FALSE(quads[k].over);
  std::vector<Quad> none;
  IdentityCamera behind(0, 1, 100, 100);
  FXDraw::Box3D(Recorder{&none}, FX_D_Point{}, 0.05, behind.rec, colour);
  EXPECT_TRUE(none.empty());
}

TEST(Guides, AxisLetters) {
  IdentityCamera cam(5, 1, 100, 100);
  std::vector<Quad> quads;
  FXDraw::DrawAxis(Recorder{&quads}, FX_D_Point{}, 1, cam.rec, Colour(1, 1, 1, 1), FX_D_Point{0, 0, 0});
  EXPECT_TRUE(quads.empty());
  FXDraw::DrawAxis(Recorder{&quads}, FX_D_Point{}, 1, cam.rec, Colour(1, 1, 1, 1), FX_D_Point{-1, 0, 0});
  EXPECT_EQ(quads.size(), 3u);  // the X and its bar
  quads.clear();
  FXDraw::DrawAxis(Recorder{&quads}, FX_D_Point{}, 1, cam.rec, Colour(1, 1, 1, 1), FX_D_Point{0, 1, 1});
  EXPECT_EQ(quads.size(), 6u);  // Y and Z
}

TEST(Guides, GridLinesAndTheirSpacing) {
  IdentityCamera cam(10, 1, 200, 200);
  EXPECT_TRUE(FXDraw::GridSegments(1, 1, 1, FX_D_Point{}, cam.rec).empty());
  EXPECT_TRUE(FXDraw::GridSegments(10, 1, 3, FX_D_Point{}, cam.rec).empty());
  for (unsigned count : {10u, 11u}) {
    const auto s = FXDraw::GridSegments(count, 1, 2, FX_D_Point{}, cam.rec);
    ASSERT_EQ(s.size(), 2u * 11u * 2u);  // 11 lines each way, two halves each
    EXPECT_NEAR(s[2].first.x - s[0].first.x, 0.2, 1e-7);
  }
  const auto floor = FXDraw::GridSegments(2, 1, 1, FX_D_Point{}, cam.rec);
  ASSERT_EQ(floor.size(), 12u);
  for (int k = 0; k < 6; ++k) {  // along z at x = -1, 0, 1
    EXPECT_EQ(floor[k].first.x, -1 + k / 2);
    EXPECT_EQ(floor[k].second.x, floor[k].first.x);
    EXPECT_EQ(std::fabs(floor[k].second.z), 1);
  }
  for (int k = 6; k < 12; ++k) {  // along x at z = -1, 0, 1
    EXPECT_EQ(floor[k].first.z, -1 + (k - 6) / 2);
    EXPECT_EQ(floor[k].second.z, floor[k].first.z);
    EXPECT_EQ(std::fabs(floor[k].second.x), 1);
  }
  // A camera close to the grid: halves reaching behind it are dropped.
  IdentityCamera close(0.5, 1, 200, 200);
  const auto cut = FXDraw::GridSegments(2, 1, 1, FX_D_Point{}, close.rec);
  for (const auto& [a, b] : cut) EXPECT_GT(b.z + 0.5, 0);
  EXPECT_LT(cut.size(), 12u);
}

TEST(Guides, SheetOfGuides) {
  CamTransfer cam;
  const FX_3D_Matrix r = JE_Set_Rot(-25, 30, 0);
  cam.c3 = r.m0, cam.c6 = r.m3, cam.c9 = r.m6;
  cam.c4 = r.m1, cam.c7 = r.m4, cam.c10 = r.m7;
  cam.c5 = r.m2, cam.c8 = r.m5, cam.c11 = r.m8;
  cam.c13 = 0.5 / std::tan(60 * 3.14159265 / 360 + 0.00001);
  cam.c12 = 3 - 1 + cam.c13;
  PixWorld w(400, 300);  // transparent, since the grid goes under the pixels
  CameraRec rec{&w, &cam, &cam, 400, 300, 200, 150};
  DrawGrid(10, 1.0f, kGridViewAlongY, Colour(1, 0.5, 0.8, 1), w, FX_D_Point{0, 0.3, 0}, &rec);
  FX_3DBox(w, FX_D_Point{-0.38 * 400, -0.38 * 300, 0}, 0.05, &rec, Colour(1, 0.9, 0.6, 0.2));
  FX_PolyLine(w, true, FX_D_Point{}, FX_D_Point{-0.5, 0, 0}, FX_D_Point{0.5, -0.4, 0.2}, 0.02, &rec, Colour(1, 1, 0.4, 0.3));
  DrawAx(w, FX_D_Point{60, 0, 0}, 0.2, &rec, Colour(1, 1, 1, 1), FX_D_Point{0, -1, 0});
  WriteSheet(w, "guides");
}

}  // namespace
