#include <gtest/gtest.h>

#include <cmath>

#include "DVETestSupport.h"

using namespace dvetest;

namespace {

TEST(DVEGeometry, CropRectangleCutsTheFractionsOfEachSide) {
  Scene s(100, 100);
  for (uint32_t id : {24u, 25u, 26u, 27u}) s.SetFloat(id, 0.25f);
  PixWorld dest(100, 100);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  const ShortRect r = dve.CalcCropRect(ShortRect{0, 0, 100, 100});
  EXPECT_EQ(r, (ShortRect{25, 25, 75, 75}));
  FloatRect f;
  dve.CalcCropRect(ShortRect{0, 0, 100, 100}, f);
  EXPECT_FLOAT_EQ(f.left, 25.0f);
  EXPECT_FLOAT_EQ(f.bottom, 75.0f);
  // Uneven fractions truncate toward the inside of the box.
  s.SetFloat(24, 0.333f);
  s.SetFloat(27, 0.118f);
  EXPECT_EQ(dve.CalcCropRect(ShortRect{10, 20, 60, 120}), (ShortRect{22, 53, 55, 95}));
}

// A shadow 20 pixels away at 45 degrees lies about 14.14 pixels across and down; the layer it
// is cast from is drawn into an image 15 pixels larger each way, at a whole-pixel offset.
TEST(DVEGeometry, ShadowOffsetAndGrownLayer) {
  Scene s(64, 48);
  s.SetFloat(DVE::kShadowDistance, 20);
  s.SetFloat(DVE::kShadowDirection, 45);
  PixWorld dest(64, 48);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  dve.SetShadowOffset();
  const double expected = 20.0 * std::cos(3.14159265358979323846 / 4);
  EXPECT_NEAR(dve.ShadowOffset().x, expected, 1e-4);
  EXPECT_NEAR(dve.ShadowOffset().y, expected, 1e-4);
  EXPECT_NEAR(expected, 14.14, 0.01);
  EXPECT_EQ(dve.WholeShadowOffset().h, -15);
  EXPECT_EQ(dve.WholeShadowOffset().v, -15);
  EXPECT_EQ(dve.ComputeUnClippedRect(), (ShortRect{0, 0, 48 + 15, 64 + 15}));
  // Pointing up and left the whole offset is 0 and the layer still grows.
  s.SetFloat(DVE::kShadowDirection, 225);
  dve.SetShadowOffset();
  EXPECT_EQ(dve.WholeShadowOffset().h, 0);
  EXPECT_EQ(dve.WholeShadowOffset().v, 0);
  EXPECT_EQ(dve.ComputeUnClippedRect(), (ShortRect{0, 0, 48 + 15, 64 + 15}));
  // At half resolution the distance halves.
  s.host.mAspectX = 128.0f;
  s.SetFloat(DVE::kShadowDirection, 0);
  dve.SetShadowOffset();
  EXPECT_NEAR(dve.ShadowOffset().y, 10.0, 1e-5);
  EXPECT_NEAR(dve.ShadowOffset().x, 0.0, 1e-5);
}

struct SampleCase {
  bool motionBlur;
  int quality;
  float distance;
  bool adaptive, draft;
  int faces;
  MotionBlurResampleType type;
};

TEST(DVEGeometry, MotionBlurSampleCounts) {
  const SampleCase cases[] = {
      {false, 3, 10, true, false, 1, kMotionBlurNone},     // no blur: one face
      {true, 3, 10, true, false, 2, kMotionBlurAdaptive},  // max(2, int(8·10/50))
      {true, 3, 30, true, false, 4, kMotionBlurAdaptive},  // int(8·30/50)
      {true, 3, 50, true, false, 8, kMotionBlurNone},      // at the threshold: all samples
      {true, 3, 10, false, false, 8, kMotionBlurNone},
      {true, 3, 10, false, true, 4, kMotionBlurNone},      // draft drops a level from 3
      {true, 2, 10, false, true, 4, kMotionBlurNone},      // but not from 2
      {true, 1, 49, true, false, 2, kMotionBlurNone},      // max(2, ...) = 2 = n
      {true, 12, 100, false, false, 16, kMotionBlurNone},  // never more than 16 faces
  };
  for (const SampleCase& c : cases) {
    const DVEMotionSamples got = DVEMotionBlurSamples(c.motionBlur, c.quality, c.distance, 1.0f, c.adaptive, c.draft);
    EXPECT_EQ(got.faces, c.faces) << c.quality << " " << c.distance;
    EXPECT_EQ(got.type, c.type) << c.quality << " " << c.distance;
  }
}

TEST(DVEGeometry, FlipsReorderTheCropCorners) {
  Scene s(10, 10);
  PixWorld dest(10, 10);
  DVE dve(&s.host, s.keyFrame, s.Matrix(), dest, false);
  Vector2 q[4];
  dve.CropSource(ShortRect{0, 0, 4, 8}, q, kFaceFlipNone);
  const Vector2 a{0, 0}, b{0, 8}, c{4, 8}, d{4, 0};
  const Vector2 orders[6][4] = {{a, b, c, d}, {b, a, d, c}, {d, c, b, a}, {c, d, a, b}, {d, a, b, c}, {b, c, d, a}};
  for (int flip = 0; flip < 6; ++flip) {
    dve.CropSource(ShortRect{0, 0, 4, 8}, q, FaceFlip(flip));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q[i].x, orders[flip][i].x) << flip << " " << i;
      EXPECT_EQ(q[i].y, orders[flip][i].y) << flip << " " << i;
    }
  }
}

}  // namespace
