// The glue stroke setup through the test host: the brush trail of an animated point frame by
// frame (counts, seeds, ages, positions, sample times), the parameters that stop painting, the
// scales, the light and refraction of the calling filter, mask strokes, the obsolete setup,
// the requests too large to hold, and the one time record it shares with the time renderers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>

#include "GlueGunTestFilter.h"
#include "filters/stylize/gluegun/AEMaskPositionProvider.h"
#include "filters/stylize/gluegun/GlueGunParamIds.h"
#include "filters/stylize/gluegun/GlueGunSetup.h"
#include "image/render/FXTime.h"
#include "testhost/LayerMasks.h"

namespace gluetest {
namespace {

using namespace gluegunids;

constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 480;
constexpr int32_t kSecond = 3000;

struct Result {
  int status = -1;
  GlueGunParams params;
  int32_t strokes = 0;
  int64_t dabs = 0;
  float providerLength = 0.0f;
  // Σ dab counts, Σ samples reserved, Σ samples written.
  int64_t Dabs() const { return Sum(params.mDabCounts.get()); }
  int64_t Reserved() const { return Sum(params.mSampleCounts.get()); }
  int64_t Written() const {
    int64_t total = 0;
    for (int64_t i = 0; i < Dabs(); ++i) total += params.mDabs[size_t(i)].mNumSamples;
    return total;
  }
  int64_t Sum(const int32_t* counts) const {
    if (counts == nullptr) return 0;
    return std::accumulate(counts, counts + strokes, int64_t{0});
  }
};

enum class Which { kCurrent, kObsolete };

class StrokeSetup : public GlueFilterTest {
 protected:
  void MakeHost(int32_t width = kWidth, int32_t height = kHeight) {
    mHost = std::make_unique<GlueHost>(width, height);
    testhost::EffectSettings& s = mHost->effect.Settings();
    s.mTimeScale = kSecond;
    s.mTimeStep = 100;
    s.mLocalTimeStep = 100;
    s.mTotalTime = 1000 * kSecond;
  }
  void TearDown() override {
    mHost.reset();
    GlueFilterTest::TearDown();
  }

  // The brush from (0.25, 0.5) at 0 s to (0.75, 0.5) at 1 s of the layer.
  void AnimateBrush() {
    mHost->SetPoint(kBrushPositionID, 0.25 * kWidth, 0.5 * kHeight, 0);
    mHost->SetPoint(kBrushPositionID, 0.75 * kWidth, 0.5 * kHeight, kSecond);
  }
  void UseMasks(ChooseMaskPath choose = kAllPathsSeparate) {
    mHost->SetPopup(kPathTypeID, 1);
    mHost->SetPopup(kChoosePathID, int(choose));
  }

  Result Run(int32_t time, Which which = Which::kCurrent, bool withProvider = true) {
    Result result;
    mHost->RenderAt(time, [&](FilterShell& f, const PixWorld& world) {
      std::unique_ptr<AEMaskPositionProvider> provider;
      if (withProvider) {
        provider = std::make_unique<AEMaskPositionProvider>(
            &f, int(kPositionID), int(kSinglePhaseID), ChooseMaskPath(f.GetOption(kChoosePathID)), int(kSinglePathID),
            int(kPathDirectionID), kOffsetFromPathEnd, 1.0f, -1);
        result.providerLength = provider->GetTotalCombinedAEPathLength();
      }
      const bool masks = !(f.GetOption(kPathTypeID) == 0 && GlueFilter().name == "KRV Vuzo Zez");
      result.strokes = masks && provider ? provider->GetNumberOfEntities() : 1;
      if (which == Which::kCurrent) {
        GlueGunFilterNS::GlueGunSetup setup;
        setup.mNumStrokes = result.strokes;
        result.status = setup.GlueGunParamSetup(&f, world, result.params, provider.get());
      } else {
        GlueGunFilterObsNS::GlueGunSetup setup;
        setup.mNumStrokes = result.strokes;
        result.status = setup.GlueGunParamSetup(&f, world, result.params, provider.get());
      }
      return PF_Err(0);
    });
    return result;
  }

  std::unique_ptr<GlueHost> mHost;
};

TEST_F(StrokeSetup, BrushTrailFrameByFrame) {
  MakeHost();
  AnimateBrush();
  const Result r = Run(kSecond);
  ASSERT_EQ(r.status, 0);
  const GlueGunParams& p = r.params;
  ASSERT_TRUE(p.mIsSetUp);
  EXPECT_FALSE(p.mUseMaskPaths);
  EXPECT_FLOAT_EQ(p.mTimeSpanFrames, 3000.0f * 30.0f);
  ASSERT_EQ(r.Dabs(), 31);
  // Frames 0 to 29 move 12 pixels: n = 3.6, four samples written and five reserved; the frame
  // at time 0 has two samples at one place and three reserved.
  EXPECT_EQ(r.Reserved(), 153);
  EXPECT_EQ(r.Written(), 122);
  for (int32_t i = 0; i < 31; ++i) {
    SCOPED_TRACE(i);
    const GlueGunDab& dab = p.mDabs[size_t(i)];
    const bool last = i == 30;
    EXPECT_EQ(dab.mSeed, kSecond - 100 * i);
    EXPECT_FLOAT_EQ(dab.mAge, float(i));
    EXPECT_NEAR(dab.mPosX, 540.0f - 12.0f * float(i), 1e-3);
    EXPECT_NEAR(dab.mPrevX, last ? 180.0f : 528.0f - 12.0f * float(i), 1e-3);
    EXPECT_NEAR(dab.mPosY, 240.0f, 1e-3);
    EXPECT_NEAR(dab.mDensity, 0.3f, 1e-6);
    EXPECT_EQ(dab.mNumSamples, last ? 2 : 4);
    EXPECT_FLOAT_EQ(dab.mBlobInfluence, 1.0f);
    EXPECT_FLOAT_EQ(dab.mStrokeWidth, 20.0f);
    EXPECT_EQ(dab.mPaintAction, 0);
  }
  // Dab 0's samples lie where the brush was at host times 2900, 2927, 2955 and 2983.
  const int32_t times[] = {2900, 2927, 2955, 2983};
  for (size_t j = 0; j < 4; ++j) {
    EXPECT_NEAR(p.mSamples[j].mX, 0.25 + 0.5 * times[j] / double(kSecond), 1e-5) << j;
    EXPECT_NEAR(p.mSamples[j].mY, 0.5, 1e-6) << j;
  }
  // The last dab's two samples sit at one place.
  const GlueGunStrokeSample* last = &p.mSamples[size_t(r.Written() - 2)];
  EXPECT_FLOAT_EQ(last[0].mX, 0.25f);
  EXPECT_FLOAT_EQ(last[1].mX, 0.25f);
  EXPECT_TRUE(p.mLightParams.mLightOn);
  EXPECT_FALSE(p.mCompatibilityShading);
}

struct SettingCase {
  const char* what;
  uint32_t id;
  double value;
  int64_t dabs;
};

TEST_F(StrokeSetup, SettingsThatStopOrShortenTheTrail) {
  const SettingCase cases[] = {
      {"Density 0", kDensityID, 0.0, 0},
      {"Blob Influence 0", kBlobInfluenceID, 0.0, 0},
      {"Time Span 0.5 s", kTimeSpanID, 0.5, 15},
      {"Time Span below the shortest", kTimeSpanID, 0.00005, 31},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeHost();
    AnimateBrush();
    mHost->SetSlider(c.id, c.value);
    const Result r = Run(kSecond);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.params.mIsSetUp);
    EXPECT_EQ(r.Dabs(), c.dabs);
    if (c.dabs == 0) {
      EXPECT_EQ(r.params.mDabs, nullptr);
      EXPECT_EQ(r.params.mSamples, nullptr);
    }
    mHost.reset();
  }
}

TEST_F(StrokeSetup, DabSettingsAndRefraction) {
  MakeHost();
  AnimateBrush();
  mHost->SetSlider(kReflectionAmountID, 100.0);
  mHost->SetSlider(kWobbleWidthID, 2.5);
  mHost->SetSlider(kWobbleHeightID, 5.0);
  mHost->SetSlider(kWobbleSpeedID, 25.0);
  mHost->SetSlider(kRandomSeedID, 7.0);
  mHost->SetPopup(kPaintActionID, 1);
  const Result r = Run(kSecond);
  ASSERT_EQ(r.Dabs(), 31);
  // The refraction of a 720-pixel layer; the wobble over the diagonal D = 865.33.
  EXPECT_NEAR(r.params.mRefraction, 67.5f, 1e-4);
  const double diagonal = std::hypot(720.0, 480.0);
  const GlueGunDab& dab = r.params.mDabs[0];
  EXPECT_NEAR(dab.mWobbleWidth, 2.5 * diagonal / 200.0, 1e-4);
  EXPECT_NEAR(dab.mWobbleWidth, 10.8167, 1e-4);
  EXPECT_NEAR(dab.mWobbleHeight, 5.0 * diagonal / 200.0, 1e-4);
  EXPECT_NEAR(dab.mWobbleSpeed, 2.0f, 1e-5);
  EXPECT_EQ(dab.mPaintAction, 1);
  EXPECT_EQ(dab.mSeed, 7 + kSecond);
  EXPECT_EQ(r.params.mDabs[3].mSeed, 7 + kSecond - 300);
}

TEST_F(StrokeSetup, StaticBrushPaintsTheFirstFrameOnly) {
  MakeHost();
  mHost->SetPoint(kBrushPositionID, 100, 100);
  const Result r = Run(kSecond);
  ASSERT_EQ(r.Dabs(), 1);
  EXPECT_EQ(r.params.mDabs[0].mNumSamples, 2);
  EXPECT_EQ(r.params.mDabs[0].mAge, 30.0f);
  EXPECT_FLOAT_EQ(r.params.mSamples[0].mX, r.params.mSamples[1].mX);
}

TEST_F(StrokeSetup, NoLocalTimeStepLeavesTheRecordUnfilled) {
  MakeHost();
  AnimateBrush();
  mHost->effect.Settings().mLocalTimeStep = 0;
  const Result r = Run(kSecond);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.params.mIsSetUp);
  EXPECT_EQ(r.params.mDabCounts, nullptr);
  EXPECT_EQ(r.params.mSampleCounts, nullptr);
  EXPECT_EQ(r.params.mDabs, nullptr);
  EXPECT_EQ(r.params.mSamples, nullptr);
}

TEST_F(StrokeSetup, HalfResolutionHalvesPositionsAndKeepsCounts) {
  // The host hands a half-size layer, and points scaled as the shell reads them there: the
  // brush still goes from a quarter to three quarters of the layer's width.
  MakeHost(kWidth / 2, kHeight / 2);
  mHost->SetPoint(kBrushPositionID, 0.25 * kWidth / 4, 0.5 * kHeight / 4, 0);
  mHost->SetPoint(kBrushPositionID, 0.75 * kWidth / 4, 0.5 * kHeight / 4, kSecond);
  mHost->effect.Settings().mDownsampleX = {1, 2};
  mHost->effect.Settings().mDownsampleY = {1, 2};
  const Result r = Run(kSecond);
  EXPECT_FLOAT_EQ(r.params.mScaleX, 0.5f);
  ASSERT_EQ(r.Dabs(), 31);
  EXPECT_EQ(r.Written(), 122);
  EXPECT_NEAR(r.params.mDabs[0].mPosX, 270.0f, 1e-3);
  EXPECT_NEAR(r.params.mDabs[0].mPrevX, 264.0f, 1e-3);
}

TEST_F(StrokeSetup, PixelAspectScalesHorizontally) {
  MakeHost();
  AnimateBrush();
  mHost->effect.Settings().mPixelAspect = {2, 1};
  const Result r = Run(kSecond);
  EXPECT_FLOAT_EQ(r.params.mInvPixelAspect, 0.5f);
  EXPECT_FLOAT_EQ(r.params.mScaleX, 0.5f);
  EXPECT_FLOAT_EQ(r.params.mInvScaleX, 2.0f);
  EXPECT_FLOAT_EQ(r.params.mScaleY, 1.0f);
}

TEST_F(StrokeSetup, AnimatedPositionLaysATrailAlongTheMask) {
  MakeHost();
  mHost->effect.Masks().Add(1, testhost::PolygonShape({{100, 100}, {300, 100}, {300, 200}, {100, 200}}));
  UseMasks();
  mHost->SetAngle(kPositionID, 0.0, 0);
  mHost->SetAngle(kPositionID, 360.0, kSecond);
  const Result r = Run(kSecond);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.params.mUseMaskPaths);
  EXPECT_FALSE(r.params.mCombinedPaths);
  ASSERT_EQ(r.strokes, 1);
  // Every frame but the one at time 0, whose previous step lies before 0.
  ASSERT_EQ(r.Dabs(), 30);
  ASSERT_EQ(r.params.mPathLengths.size(), 1u);
  const float travel = r.providerLength * 100.0f / float(kSecond);
  EXPECT_FLOAT_EQ(r.params.mPathLengths[0], travel);
  const int32_t steps = gluegunsetup::SampleSteps(double(travel) * 0.3);
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_EQ(r.params.mDabs[size_t(i)].mNumSamples, steps + 1) << i;
    EXPECT_FLOAT_EQ(r.params.mDabs[size_t(i)].mBlobInfluence, 1.0f) << i;
  }
  EXPECT_LE(r.Written(), r.Reserved());
  // Samples are fractions of the layer on the mask's outline: dab 0's first, at 348°, on the
  // closing side 20 pixels short of the start.
  EXPECT_NEAR(r.params.mSamples[0].mX * kWidth, 100.0f, 1.0f);
  EXPECT_NEAR(r.params.mSamples[0].mY * kHeight, 120.0f, 1.0f);
}

TEST_F(StrokeSetup, StaticPositionPaintsNothingOnMasks) {
  MakeHost();
  mHost->effect.Masks().Add(1, testhost::PolygonShape({{100, 100}, {300, 100}, {300, 200}, {100, 200}}));
  UseMasks(kAllPathsCombined);
  mHost->SetAngle(kPositionID, 90.0);
  const Result r = Run(kSecond);
  EXPECT_TRUE(r.params.mIsSetUp);
  EXPECT_TRUE(r.params.mCombinedPaths);
  EXPECT_FLOAT_EQ(r.params.mCombinedLength, r.providerLength * 100.0f / float(kSecond));
  EXPECT_EQ(r.Dabs(), 0);
}

TEST_F(StrokeSetup, OtherCallersFollowMasksUnlitAndUnrefracted) {
  GlueFilter().name = "KRV Glass";
  MakeHost();
  mHost->effect.Masks().Add(1, testhost::PolygonShape({{100, 100}, {300, 100}, {300, 200}, {100, 200}}));
  mHost->SetAngle(kPositionID, 0.0, 0);
  mHost->SetAngle(kPositionID, 360.0, kSecond);
  // The brush choice and "Blob Influence" are the filter's own to read.
  mHost->SetSlider(kBlobInfluenceID, 0.0);
  mHost->SetSlider(kReflectionAmountID, 100.0);
  const Result r = Run(kSecond);
  EXPECT_TRUE(r.params.mUseMaskPaths);
  ASSERT_EQ(r.Dabs(), 30);
  EXPECT_FLOAT_EQ(r.params.mDabs[0].mBlobInfluence, 1.0f);
  EXPECT_FALSE(r.params.mLightParams.mLightOn);
  EXPECT_EQ(r.params.mRefraction, 0.0f);
}

TEST_F(StrokeSetup, MaskWithoutPositionPaintsNothingInThatFrame) {
  MakeHost();
  // The second mask has no length: its stroke never gets a position.
  mHost->effect.Masks().Add(1, testhost::PolygonShape({{100, 100}, {300, 100}, {300, 200}, {100, 200}}));
  mHost->effect.Masks().Add(2, testhost::PolygonShape({{50, 50}, {50, 50.00001}}, true));
  UseMasks();
  mHost->SetAngle(kPositionID, 0.0, 0);
  mHost->SetAngle(kPositionID, 360.0, kSecond);
  const Result r = Run(kSecond);
  ASSERT_EQ(r.status, 0);
  EXPECT_LE(r.Written(), r.Reserved());
  for (int64_t i = 0; i < r.Dabs(); ++i) {
    const GlueGunDab& dab = r.params.mDabs[size_t(i)];
    EXPECT_TRUE(std::isfinite(dab.mPosX) && std::isfinite(dab.mPosY)) << i;
  }
}

TEST_F(StrokeSetup, ObsoleteSetupKeepsItsOlderRules) {
  GlueFilter().wobbleSpeedIsAngle = true;
  MakeHost();
  AnimateBrush();
  mHost->SetAngle(kWobbleSpeedID, 360.0);
  mHost->SetSlider(kBlobInfluenceID, 1.0);
  mHost->effect.Settings().mPixelAspect = {2, 1};
  const Result r = Run(kSecond, Which::kObsolete);
  ASSERT_EQ(r.Dabs(), 31);
  EXPECT_NEAR(r.params.mDabs[0].mWobbleSpeed, -5.688889f, 1e-5);
  EXPECT_FLOAT_EQ(r.params.mDabs[0].mBlobInfluence, 1.0f);
  EXPECT_FLOAT_EQ(r.params.mInvPixelAspect, 1.0f);
  EXPECT_FLOAT_EQ(r.params.mFieldAspectY, 1.0f);
  EXPECT_TRUE(r.params.mCompatibilityShading);
  const Vector3& light = r.params.mLightParams.mLightVector;
  EXPECT_NEAR(light.x, -0.43685f, 1e-5);
  EXPECT_NEAR(light.y, -0.43685f, 1e-5);
  EXPECT_NEAR(light.z, 0.78633f, 1e-5);
}

TEST_F(StrokeSetup, WholeHistoryAtALateTime) {
  MakeHost();
  mHost->SetPoint(kBrushPositionID, 100, 100);
  const Result r = Run(900 * kSecond);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.Dabs(), 1);
}

TEST_F(StrokeSetup, MoreSamplesThanARecordCanHoldThrowOutOfMemory) {
  MakeHost(64, 48);
  testhost::EffectSettings& s = mHost->effect.Settings();
  s.mTimeScale = 1;
  s.mTimeStep = 1;
  s.mLocalTimeStep = 1;
  s.mTotalTime = 1000;
  // A 28000-pixel outline travelled every second at 320 samples a pixel: 9 million samples a
  // frame, past 2^31 in 300 frames.
  mHost->effect.Masks().Add(1, testhost::PolygonShape({{0, 0}, {7000, 0}, {7000, 7000}, {0, 7000}}));
  UseMasks(kAllPathsCombined);
  mHost->SetSlider(kDensityID, 32000.0);
  mHost->SetAngle(kPositionID, 0.0, 0);
  mHost->SetAngle(kPositionID, 30000.0, 300);
  std::optional<int> thrown;
  mHost->RenderAt(300, [&](FilterShell& f, const PixWorld& world) {
    AEMaskPositionProvider provider(&f, int(kPositionID), int(kSinglePhaseID), kAllPathsCombined, int(kSinglePathID),
                                    int(kPathDirectionID), kOffsetFromPathEnd, 1.0f, -1);
    GlueGunFilterNS::GlueGunSetup setup;
    setup.mNumStrokes = provider.GetNumberOfEntities();
    GlueGunParams params;
    try {
      setup.GlueGunParamSetup(&f, world, params, &provider);
    } catch (int code) {
      thrown = code;
    }
    return PF_Err(0);
  });
  EXPECT_EQ(thrown, std::optional<int>(4));
}

TEST(StrokeSampleSteps, CountsTravelsOfEveryKind) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double n;
    int32_t steps;
  } cases[] = {{0.0, 1},    {1.00001, 1}, {1.5, 1},       {3.6, 3},       {-5.0, 1},
               {nan, 1},    {-inf, 1},    {inf, INT32_MAX}, {1e30, INT32_MAX}, {2147483646.5, 2147483646}};
  for (const auto& c : cases) EXPECT_EQ(gluegunsetup::SampleSteps(c.n), c.steps) << c.n;
}

// The stroke record and the time renderers' clock in one file: the stroke setup keeps its clock
// in the suite's one time record, so both headers build side by side.
TEST(StrokeSetupClock, SharesTheTimeRenderersRecord) {
  const FX_Time time{};
  const GlueGunParams params;
  EXPECT_EQ(time.localTimeStep, 0);
  EXPECT_EQ(time.shutter, 1.0);
  EXPECT_FALSE(params.mIsSetUp);
}

}  // namespace
}  // namespace gluetest
