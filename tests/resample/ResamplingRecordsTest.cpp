/*
 * Checks the small record types the resampler works on, without running a resample: defaults,
 * accumulated motion blur sums, per-row spans of a distortion map, and the line buffers. Each test
 * builds its own objects, fills them by hand and compares the results with values worked out in
 * advance.
 */
#include <gtest/gtest.h>

#include "ResampleTestSupport.h"
#include "resample/records/DistortionData.h"
#include "resample/records/FixedDistortionMap.h"
#include "resample/records/MotionBlurPixel.h"
#include "resample/records/ResampleBuffers.h"

using namespace resampletest;

namespace {

TEST(ResamplingRecords, DistortionDataStartsAsCallersExpect) {
  const DistortionData d;
  EXPECT_EQ(d.destPoly, nullptr);
  EXPECT_EQ(d.faceCount, 1);
  EXPECT_EQ(d.motionBlurType, kMotionBlurNone);
  EXPECT_EQ(d.transparency, kLayerNormal);
  EXPECT_FALSE(d.flatMapping || d.useFaces || d.displaceComposite);
  EXPECT_EQ(d.backgroundColor.alpha, 1.0f);
  EXPECT_EQ(d.backgroundColor.red + d.backgroundColor.green + d.backgroundColor.blue, 0.0f);
}

TEST(ResamplingRecords, MixDownWeighsEveryPositionAlike) {
  MotionBlurPixelLine line(3);
  MotionBlurPixel* p = line.Pixels();
  // Pixel 0 covered at two of four positions by opaque red and half-clear blue.
  const double full = kFull;
  // Sums over the covered positions: alpha 1 + 0.5, and each colour multiplied by its alpha, hence
  // full squared. Over four positions alpha becomes 1.5 / 4 = 0.375, while colours divide by the
  // weight, so red is 1 / 1.5.
  p[0].alpha = 1.5f * float(full);
  p[0].weight = 1.5f * float(full);
  p[0].red = float(full * full);
  p[0].blue = float(0.5 * full * full);
  Pix out[3];
  line.MixDown(out, 4);
  ExpectNear(out[0], Fractions{0.375, 1.0 / 1.5, 0, 0.5 / 1.5}, "mix down");
  EXPECT_TRUE(Same(out[1], Pix::Transparent));
  // The 2 is a power of two, giving the same four positions; the first mix left the sums intact.
  line.MixDownBinarySplit(out, 2);
  ExpectNear(out[0], Fractions{0.375, 1.0 / 1.5, 0, 0.5 / 1.5}, "binary split");
  // Zero positions must yield a clear pixel, not a division by zero.
  line.MixDown(out, 0);
  EXPECT_TRUE(Same(out[0], Pix::Transparent));
  line.Reset();
  line.MixDown(out, 4);
  EXPECT_TRUE(Same(out[0], Pix::Transparent));
}

TEST(ResamplingRecords, DistortionMapSpans) {
  FixedDistortionMap map(false, 5, 4, false, false, 2, false, true);
  for (int row = 0; row < 4; ++row) EXPECT_FALSE(map.FirstSpan(row).used || map.SecondSpan(row).used);
  map.SetLineBounds(2, 1, 3);
  EXPECT_TRUE(map.FirstSpan(2).used);
  EXPECT_EQ(map.FirstSpan(2).left, 1);
  EXPECT_EQ(map.FirstSpan(2).right, 3);
  map.SetLineBounds(9, 0, 1);  // outside: ignored
  map.SetLineUnused(2);
  EXPECT_FALSE(map.FirstSpan(2).used);

  map.SetLineBounds(1, 0, 4);
  map.Point(1, 2) = Fixed24Point{512, 300};
  map.CorrectFields();  // no field flag: unchanged
  EXPECT_EQ(map.Point(1, 2).v, 512);

  FixedDistortionMap fields(true, 5, 4, false, false, 2, false, true);
  fields.SetLineBounds(1, 1, 2);
  // The first member is v. Halving drops the fraction, so 513 becomes 256.
  fields.Point(1, 2) = Fixed24Point{513, 300};
  // The right bound is inclusive: column 2 is corrected, column 3 is not.
  fields.Point(1, 3) = Fixed24Point{512, 300};
  fields.Point(2, 2) = Fixed24Point{512, 300};
  fields.CorrectFields();
  EXPECT_EQ(fields.Point(1, 2).v, 256);
  EXPECT_EQ(fields.Point(1, 3).v, 512);  // outside the used span
  EXPECT_EQ(fields.Point(2, 2).v, 512);  // row not used
}

TEST(ResamplingRecords, BuffersHaveTheirLines) {
  ResampleBuffer draft(10, 2, false);
  // Without the third argument both light lines share one storage.
  EXPECT_EQ(draft.SecondLightValues(1), draft.LightValues(1));
  EXPECT_TRUE(Same(draft.LightPixels(0)[9], Pix::Black));
  ResampleBuffer best(10, 3, true);
  EXPECT_NE(best.SecondLightValues(2), best.LightValues(2));
  // A row of 10 pixels holds 11 points, so index 10 is valid.
  best.CurrentRow()[10] = Fixed24Point{1, 2};
  best.SwapRows();
  EXPECT_EQ(best.NextRow()[10].h, 2);
  MotionBlurResampleBuffer faces(40, 6);
  // 40 faces are requested, but the buffer holds 16.
  EXPECT_EQ(faces.Faces(), 16);
  faces.NextRow(15)[6] = Fixed24Point{3, 4};
}

}  // namespace
