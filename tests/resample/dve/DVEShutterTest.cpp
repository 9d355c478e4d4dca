#include <gtest/gtest.h>

#include <vector>

#include "../PolygonTestSupport.h"
#include "../ResampleTestSupport.h"
#include "DVETestSupport.h"
#include "params/KeyFrame.h"

using namespace resampletest;
using namespace dvetest;

// Shutter motion blur: the layer is drawn at evenly spaced times over the shutter interval
// and the positions are averaged.
namespace {

struct MoveCase {
  const char* name;
  float stepH, stepV;  // pixels the layer moves from one sample time to the next
};

// The host is at the middle of a 30-frame span; a 180-degree shutter spans 1/60 of it. With
// quality 2 the layer is drawn at 8 times i/8 of the shutter, each stepH, stepV further on.
// The reference draws the layer at each of those positions with the plain resampler and
// averages them: alpha the mean, colour the alpha-weighted mean.
TEST(DVEShutter, AMovingLayerIsTheAverageOfItsSampledPositions) {
  const MoveCase cases[] = {{"across", 1.5f, 0}, {"down", 0, 1}, {"diagonally", 1, 0.5f}};
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s(64, 48);
    s.host.SetPart(15, 0);
    TimedKeyFrame frame(&s.host, 64, 48);
    SetNeutralLayer(frame);
    const auto setInt = [&frame](uint32_t id, int v) { frame.SetParamValue(id, ParameterValue::FromInt(v)); };
    setInt(DVE::kMotionBlurOn, 1);
    setInt(DVE::kMotionBlurQuality, 2);
    setInt(DVE::kAdaptiveSamples, 0);
    frame.SetParamValue(DVE::kShutterAngle, ParameterValue::FromFloat(180));
    // Positions are fractions of the frame: one sample time is 1/480 of the span.
    frame.SetCurve(Matrix4::kPositionX, [&](float t) { return 0.5f + (t - 0.5f) * 480.0f * c.stepH / 64.0f; });
    frame.SetCurve(Matrix4::kPositionY, [&](float t) { return 0.5f + (t - 0.5f) * 480.0f * c.stepV / 48.0f; });
    frame.SetTime(0.5f);

    PixWorld source(40, 30), dest(64, 48);
    FillRandom(source, 5);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) At(source, x, y).alpha = BuildTraits::kWhite;
    FillWith(dest, Pix::Transparent);
    DVE dve(&s.host, frame, frame.Matrix(), dest, false);
    dve.DrawDVE(source, false, kFaceFlipNone, nullptr);
    EXPECT_GT(frame.Resets(), 0);
    EXPECT_EQ(frame.Time(), 0.5f);  // back at the current time

    std::vector<PixWorld> positions;
    for (int i = 0; i < 8; ++i) {
      positions.emplace_back(64, 48);
      FillWith(positions.back(), Pix::Transparent);
      const float v = c.stepV * float(i), h = c.stepH * float(i);
      Vector2 poly[4] = {{9 + v, 12 + h}, {9 + v, 52 + h}, {39 + v, 52 + h}, {39 + v, 12 + h}};
      PlainPolygon(&s.host, source, positions.back(), poly);
    }
    const double tol = BuildTraits::kIsInteger ? 3.01 / kFull : 1e-4;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        double a = 0, r = 0, g = 0, b = 0;
        for (const PixWorld& p : positions) {
          const Fractions f = ToFractions(At(p, x, y));
          a += f.a, r += f.a * f.r, g += f.a * f.g, b += f.a * f.b;
        }
        const Fractions got = ToFractions(At(dest, x, y));
        ASSERT_NEAR(got.a, a / 8, tol) << x << "," << y;
        if (a / 8 > 2 * tol) {
          ASSERT_NEAR(got.r, r / a, tol) << x << "," << y;
          ASSERT_NEAR(got.g, g / a, tol) << x << "," << y;
          ASSERT_NEAR(got.b, b / a, tol) << x << "," << y;
        }
      }
  }
}

// A host that makes a record for every value written, as effect hosts do.
struct InterpolatingHost : ScriptedHost {
  int GetDefInterpolation() override { return 4; }
};

// The key frames the suite builds hold only what was written into them: moving one to another
// time drops every value. Motion blur through such a key frame draws the still layer and
// leaves the key frame's values as they were.
TEST(DVEShutter, AKeyFrameWithoutOtherTimesKeepsItsValues) {
  InterpolatingHost host;
  host.mAspectX = 32;
  host.mAspectY = 24;
  host.SetDestinationWorld(std::make_shared<PixWorld>(32, 24), ShortRect{0, 0, 24, 32});
  KeyFrame blurred(&host), still(&host);
  for (KeyFrame* frame : {&blurred, &still}) {
    SetNeutralLayer(*frame);
    frame->SetParamValue(BaseShapeRenderer::kCropLeft, ParameterValue::FromFloat(0.25f));
    frame->SetParamValue(DVE::kScaleX, ParameterValue::FromFloat(80));
  }
  blurred.SetParamValue(DVE::kMotionBlurOn, ParameterValue::FromInt(1));
  blurred.SetParamValue(DVE::kShutterAngle, ParameterValue::FromFloat(180));
  blurred.SetParamValue(DVE::kMotionBlurQuality, ParameterValue::FromInt(2));
  PixWorld source(24, 16), a(32, 24), b(32, 24);
  FillRandom(source, 3);
  DVE(&host, still, LayerMatrix(&host, still, 32, 24), a, false).DrawDVE(source, false, kFaceFlipNone, nullptr);
  DVE(&host, blurred, LayerMatrix(&host, blurred, 32, 24), b, false).DrawDVE(source, false, kFaceFlipNone, nullptr);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_TRUE(Same(At(a, x, y), At(b, x, y))) << x << "," << y;
  EXPECT_EQ(blurred.GetParamValue(BaseShapeRenderer::kCropLeft).Float(), 0.25f);
  EXPECT_EQ(blurred.GetParamValue(DVE::kScaleX).Float(), 80.0f);
  EXPECT_EQ(blurred.GetParamValue(DVE::kMotionBlurOn).Int(), 1);
}

}  // namespace
